#pragma once

#include <vector>

#include "app/filters/filters.h"
#include "app/store/mode_model.h"

namespace orlivo {

// The complex response of one output at every point of the standard response grid (20 Hz ..
// 20 kHz): its 36 equalizer bands and its crossover as the equalizer page designs them, times its
// level, its polarity and its delay. Sums of such responses show how outputs that play together
// add up, phase included.
filters::ComplexVector outputResponse(const ModeModel& mode, int output);

// The element-wise sum of the responses of `outputs` (none: all zero).
filters::ComplexVector summedResponse(const ModeModel& mode, const std::vector<int>& outputs);

// 20 log10 |v[i]| for every point, at least kFloorDb so silence stays drawable.
inline constexpr double kFloorDb = -200.0;
std::vector<double> levelsDb(const filters::ComplexVector& v);

}  // namespace orlivo
