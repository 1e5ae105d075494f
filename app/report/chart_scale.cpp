/*
 * Maps frequencies and levels onto a unit plot area, so a renderer just multiplies by its own
 * width and height. forCurve fixes the top of the level window; grid lines and points must come
 * from that same scale to line up.
 */
#include "app/report/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace orlivo {

namespace {

constexpr double kLowestHz = 20.0;
constexpr double kHighestHz = 20000.0;
constexpr double kLowestTopDb = 12.0;

}  // namespace

// Non-finite levels are skipped, as an infinite one would make the top infinite. A peak of 13.2 dB
// gives ceil(2.2) * 6 = 18, a window from 18 down to -30.
ChartScale ChartScale::forCurve(const std::vector<FrequencyLevel>& curve) {
  double highest = kLowestTopDb;
  for (const FrequencyLevel& point : curve) {
    if (std::isfinite(point.levelDb)) {
      highest = std::max(highest, point.levelDb);
    }
  }
  return ChartScale(std::ceil(highest / kGridDb) * kGridDb);
}

// Clamping first keeps zero and negative input away from the logarithm. 200 Hz gives log(10) /
// log(1000) = 1/3.
double ChartScale::x(double frequencyHz) const {
  const double clamped = std::clamp(frequencyHz, kLowestHz, kHighestHz);
  return std::log(clamped / kLowestHz) / std::log(kHighestHz / kLowestHz);
}

double ChartScale::y(double levelDb) const {
  if (!std::isfinite(levelDb)) {
    return 1.0;  // a level the math could not give is drawn as silence
  }
  return std::clamp((_topDb - levelDb) / kSpanDb, 0.0, 1.0);
}

const std::vector<int>& ChartScale::frequencyTicks() {
  static const std::vector<int> kTicks = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  return kTicks;
}

std::string ChartScale::frequencyLabel(int frequencyHz) {
  return frequencyHz >= 1000 ? std::to_string(frequencyHz / 1000) + "k"
                             : std::to_string(frequencyHz);
}

std::vector<double> ChartScale::levelTicks() const {
  std::vector<double> ticks;
  // The small tolerance keeps the bottom line if repeated subtraction rounds.
  for (double level = _topDb; level >= bottomDb() - 1e-9; level -= kGridDb) {
    ticks.push_back(level);
  }
  return ticks;
}

std::vector<ChartPoint> ChartScale::points(const std::vector<FrequencyLevel>& curve) const {
  std::vector<ChartPoint> out;
  out.reserve(curve.size());
  for (const FrequencyLevel& point : curve) {
    out.push_back({x(point.frequencyHz), y(point.levelDb)});
  }
  return out;
}

}  // namespace orlivo
