#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "app/measure/band_levels.h"
#include "app/measure/grid_curve.h"
#include "app/store/numbering.h"

namespace orlivo {

// What a suggested band may be: the equalizer's gain range with a cap on boosts, the Q range and
// whole hertz, on the steps the equalizer page edits in.
struct FitLimits {
  double minGainDb = -30.0;
  double maxGainDb = 10.0;
  double maxBoostDb = 6.0;
  double minQ = 0.1;
  double maxQ = 10.0;
  int minHz = 20;
  int maxHz = 20000;
  double gainStepDb = 0.25;
  double qStep = 0.1;

  // The highest gain a band may get: the boost cap within the gain range.
  double highestGainDb() const { return std::min(maxGainDb, maxBoostDb); }
};

// What to fit: the measured response (normalised), the target, the output's current bands and
// crossover, which bands may change and over which range the error counts.
struct FitRequest {
  GridCurve measurement;
  GridCurve target;
  // All 36 bands of the output as they are; the bands not in freeBands stay as they are.
  std::array<PeakBand, kBandCount> bands{};
  // Level of the high and low pass at the 1024 grid points (empty: none).
  std::vector<double> crossoverDb;
  // The bands the fit may set (enabled and not kept by the user), 0..35.
  std::vector<int> freeBands;
  double lowHz = 20.0;
  double highHz = 20000.0;
  Smoothing smoothing = Smoothing::kSixth;
  FitLimits limits;
};

// The error of a predicted result against the target over the range (dB).
struct FitErrors {
  double rmsDb = 0.0;
  double maxDb = 0.0;
  int points = 0;  // grid points counted (measured, targeted and within the range)
};

struct FitResult {
  // All 36 bands: the free ones as fitted (an unneeded one keeps its frequency and Q at 0 dB),
  // the others as they were.
  std::array<PeakBand, kBandCount> bands{};
  // The bands the fit was free to set (as in the request): Apply writes every one of them.
  std::vector<int> freeBands;
  // The free bands the fit gave a gain, ascending.
  std::vector<int> usedBands;
  FitErrors before;
  FitErrors after;
};

// Chooses centre frequencies, gains and Q values for the free bands that bring the predicted
// result (measurement + all bands + crossover) closest to the target.
//
// What is minimised, by Levenberg-Marquardt (Eigen) over log frequency, gain and log Q of every
// band at once: the sum of squares of the smoothed error at each grid point of the range, an
// error that asks for a boost weighing kBoostWeight of one that asks for a cut (peaks are heard
// more than dips); plus a penalty on any boost at the points of a narrow dip (NarrowDips: those
// dips are bridged before smoothing, so they ask for nothing either); plus a small pull of every
// gain towards 0 dB, so a band that does not help is left unused. The bands start where a greedy
// pass puts them: one after another at the largest remaining weighted error, sized by its depth
// and width and refined alone. Parameters stay inside the limits through a smooth bounded
// mapping; the result is rounded to whole hertz and the gain and Q steps. Deterministic.
FitResult fitEqualizer(const FitRequest& request);

// The errors of `bands` (all 36) against the target as fitEqualizer counts them: the smoothed
// measurement plus bands plus crossover, minus the target, over the request's range.
FitErrors predictionErrors(const FitRequest& request, std::span<const PeakBand> bands);

inline constexpr double kBoostWeight = 0.5;

}  // namespace orlivo
