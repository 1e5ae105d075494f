/*
 * Reads one level out of a list of measured points by finding the pair around the frequency.
 */
#include "app/measure/measured_level.h"

#include <algorithm>
#include <cmath>

namespace orlivo {

double levelAtFrequency(std::span<const MeasuredPoint> points, double frequencyHz) {
  if (frequencyHz <= points.front().frequencyHz) {
    return points.front().levelDb;
  }
  if (frequencyHz >= points.back().frequencyHz) {
    return points.back().levelDb;
  }
  // The two returns above leave a frequency strictly inside the range, so the point found has a
  // neighbour before it and is not the end.
  const auto above =
      std::upper_bound(points.begin(), points.end(), frequencyHz,
                       [](double f, const MeasuredPoint& point) { return f < point.frequencyHz; });
  const MeasuredPoint& b = *above;
  const MeasuredPoint& a = *(above - 1);
  const double t = std::log(frequencyHz / a.frequencyHz) / std::log(b.frequencyHz / a.frequencyHz);
  return a.levelDb + t * (b.levelDb - a.levelDb);
}

}  // namespace orlivo
