/*
 * Converts evenly spaced power bins to decibels on the response grid. Where grid points lie
 * further apart than bins, several bins are averaged; where they lie closer, neighbouring bins are
 * interpolated.
 */
#include "app/measure/power_spectrum.h"

#include <algorithm>
#include <cmath>

namespace orlivo {

namespace {

// Power at frequencyHz between the two bins around it.
double interpolated(const std::vector<double>& power, double binHz, double frequencyHz) {
  const double position = frequencyHz / binHz;
  const auto below = static_cast<std::size_t>(std::floor(position));
  if (below + 1 >= power.size()) {
    return power.back();
  }
  const double t = position - static_cast<double>(below);
  return power[below] + t * (power[below + 1] - power[below]);
}

}  // namespace

GridCurve PowerSpectrum::onGrid() const {
  GridCurve curve;
  if (power.empty()) {
    return curve;
  }
  // Grid neighbours share one frequency ratio, so its square root leads from a point to either
  // edge of its share.
  const double halfStep = std::sqrt(GridCurve::frequencyHz(1) / GridCurve::frequencyHz(0));
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    if (f < lowHz || f > highHz) {
      continue;
    }
    const auto first = static_cast<std::size_t>(std::ceil(f / halfStep / binHz));
    // The upper edge is excluded, so a bin exactly on it goes to the next point. Edges at 10.2 and
    // 10.8 bins give first 11 and last 10: an empty share.
    const auto last =
        std::min(power.size() - 1, static_cast<std::size_t>(std::ceil(f * halfStep / binHz)) - 1);
    double mean = 0.0;
    if (first <= last) {
      for (std::size_t k = first; k <= last; ++k) {
        mean += power[k];
      }
      mean /= static_cast<double>(last - first + 1);
    } else {
      mean = interpolated(power, binHz, f);
    }
    // The floor keeps a zero power at -300 dB instead of minus infinity.
    curve.setLevelDb(i, 10.0 * std::log10(std::max(mean, 1e-30)));
  }
  return curve;
}

}  // namespace orlivo
