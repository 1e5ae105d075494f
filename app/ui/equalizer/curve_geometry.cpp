/*
 * Converts between chart pixels and values, with frequency logarithmic in x and level linear in y,
 * and cuts lines into dashes. The inverse functions divide by the plot's extent, so callers need a
 * chart wider than 45 and higher than 55 pixels.
 */
#include "app/ui/equalizer/curve_geometry.h"

#include <algorithm>
#include <cmath>

namespace orlivo {

namespace {
const double kLog10Lowest = std::log10(CurveGeometry::kLowestHz);
constexpr double kDbSpan = CurveGeometry::kTopDb - CurveGeometry::kFloorDb;
// 1 Hz .. 1 MHz: a pointer however far beyond the plot gives a frequency an int holds.
constexpr double kLowestExponent = 0.0;
constexpr double kHighestExponent = 6.0;
}  // namespace

// On a chart 645 pixels wide the plot has 600, or 200 per decade: 200 Hz lies at 25 + 200 = 225.
// The frequency must be above zero for the logarithm.
qreal CurveGeometry::xOf(double frequencyHz) const {
  return kLeft +
         (width() - kLeft - kRightMargin) * (std::log10(frequencyHz) - kLog10Lowest) / kDecades;
}

qreal CurveGeometry::pixelsPerDb() const { return (height() - kTop - kBottomMargin) / kDbSpan; }

qreal CurveGeometry::yOf(double levelDb) const { return kTop + pixelsPerDb() * (kTopDb - levelDb); }

double CurveGeometry::gainDbAt(qreal y) const {
  return kTopDb - (y - kTop) / (height() - kTop - kBottomMargin) * kDbSpan;
}

int CurveGeometry::frequencyHzAt(qreal x) const {
  const double exponent = kLog10Lowest + (x - kLeft) / (width() - kLeft - kRightMargin) * kDecades;
  return static_cast<int>(
      std::round(std::pow(10.0, std::clamp(exponent, kLowestExponent, kHighestExponent))));
}

std::vector<QLineF> dashSegments(const QLineF& line, qreal dashLength, qreal gapLength) {
  std::vector<QLineF> dashes;
  const qreal length = line.length();
  if (length <= 0 || dashLength <= 0) {
    return dashes;
  }
  // Unit vector along the line. With the default lengths a line of 12 gives dashes 0-3, 5-8 and
  // 10-12.
  const QPointF step = (line.p2() - line.p1()) / length;
  for (qreal start = 0; start < length; start += dashLength + gapLength) {
    const qreal end = std::min(start + dashLength, length);
    dashes.emplace_back(line.p1() + step * start, line.p1() + step * end);
  }
  return dashes;
}

}  // namespace orlivo
