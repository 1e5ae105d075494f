#pragma once

#include <span>

#include "app/measure/grid_curve.h"

namespace orlivo {

// The power average of measurements taken at several microphone positions: at each grid point
// 10 * log10 of the mean of 10^(L / 10), so a dip at one position (a cancellation a head a few
// centimetres away does not hear) weighs less than in a mean of levels. A point is present where
// every position measured it; no position gives an empty curve.
GridCurve powerAverage(std::span<const GridCurve> positions);

}  // namespace orlivo
