#pragma once

#include <string>
#include <vector>

#include "app/cabin/virtual_cabin.h"
#include "app/measure/grid_curve.h"
#include "app/measure/test_signal.h"

namespace orlivo {

// Plays `signal` into the processor, records it at `seat` of the cabin with only `outputs`
// playing (all when empty) and analyses the recording: the response at the seat, as the
// analyser would measure it there.
GridCurve measureInCabin(const VirtualCabin& cabin, const Tuning& tuning, const std::string& seat,
                         const std::vector<int>& outputs, const TestSignal& signal);

// A measurement of one output taken through its tuning, less what the equalizer chart draws for
// that output (its bands and crossover): the loudspeaker in the car, which is what the chart's
// measurement overlay holds and the suggested equalizer is fitted to.
GridCurve withoutOutputFilters(const GridCurve& measured, const ModeModel& mode, int output);

}  // namespace orlivo
