#pragma once

#include <vector>

#include "app/measure/grid_curve.h"

namespace orlivo {

// A magnitude response on evenly spaced bins: the power ratio |H|^2 at k * binHz, known from
// lowHz to highHz (where the test signal had energy).
struct PowerSpectrum {
  std::vector<double> power;
  double binHz = 1.0;
  double lowHz = 0.0;
  double highHz = 0.0;

  // The level on the response grid, absent outside lowHz..highHz: each grid point takes the mean
  // power of the bins in its own share of the grid (between the geometric midpoints to its
  // neighbours), or where its share holds no bin, the power interpolated between the two bins
  // around it. No bin is lost between points and none counts twice.
  GridCurve onGrid() const;
};

}  // namespace orlivo
