/*
 * Averages curves from several positions as powers, point by point: 80 dB and 60 dB give about 77
 * dB, not 70.
 */
#include "app/measure/position_average.h"

#include <cmath>

namespace orlivo {

GridCurve powerAverage(std::span<const GridCurve> positions) {
  GridCurve average;
  if (positions.empty()) {
    return average;
  }
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    double power = 0.0;
    bool everywhere = true;
    for (const GridCurve& position : positions) {
      // Once one position lacks the point, the later levels are not read and the point stays
      // absent.
      everywhere = everywhere && position.present(i);
      power += everywhere ? std::pow(10.0, position.levelDb(i) / 10.0) : 0.0;
    }
    if (everywhere) {
      average.setLevelDb(i, 10.0 * std::log10(power / static_cast<double>(positions.size())));
    }
  }
  return average;
}

}  // namespace orlivo
