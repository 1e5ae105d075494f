#pragma once

#include <cstddef>
#include <string>

#include "app/cabin/virtual_cabin.h"
#include "app/measure/grid_curve.h"
#include "app/measure/test_signal.h"

namespace orlivo {

// What measuring, suggesting an equalizer, applying it and measuring again did for one output.
struct EqualizerLoopResult {
  int output = 0;
  // The pass band the error is counted over: the output's crossover corners within 20 Hz .. 20 kHz.
  double lowHz = 20.0;
  double highHz = 20000.0;
  // RMS error against a flat target over the pass band (1/6 octave, each measurement shifted to a
  // mean of 0 dB there, as a level is set by ear): measured before and after, and the fit's own
  // prediction of after.
  double rmsBeforeDb = 0.0;
  double rmsAfterDb = 0.0;
  double predictedAfterDb = 0.0;
  std::size_t bandsUsed = 0;
  GridCurve before;
  GridCurve after;
};

// Measures `output` alone at `seat`, fits its 36 bands to a flat target over its pass band as
// "Suggest EQ" does (the measurement less the output's own filters, the crossover kept), writes
// the fitted bands into the tuning's mode and measures again.
EqualizerLoopResult closeEqualizerLoop(const VirtualCabin& cabin, Tuning& tuning,
                                       const std::string& seat, int output,
                                       const TestSignal& signal);

// The RMS deviation of the curve, smoothed to 1/6 octave, from its own mean over loHz..hiHz.
double rmsAboutMeanDb(const GridCurve& curve, double loHz, double hiHz);

}  // namespace orlivo
