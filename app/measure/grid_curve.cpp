/*
 * Holds a response as one level per point of a fixed logarithmic frequency grid, with not-a-number
 * marking the points where nothing is known. Adding to such a value leaves it unchanged in kind,
 * so shifting and summing keep absent points absent without a test, while averaging has to skip
 * them. Measured points enter through resampling; shifting, adding and smoothing then each return
 * a new curve, so they can be chained without touching the source.
 */
#include "app/measure/grid_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/filters/response_grid.h"

namespace orlivo {

namespace {

constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
// The grid's end points come out of pow() a hair off 20 and 20000: a measurement that starts
// or ends exactly there still covers them.
constexpr double kEdgeTolerance = 1e-9;

}  // namespace

GridCurve::GridCurve() : _levels(kPointCount, kAbsent) {}

GridCurve GridCurve::flat(double levelDb) {
  GridCurve curve;
  std::fill(curve._levels.begin(), curve._levels.end(), levelDb);
  return curve;
}

double GridCurve::frequencyHz(int i) {
  return filters::ResponseGrid::standard().frequenciesHz()[static_cast<std::size_t>(i)];
}

int GridCurve::nearestPoint(double frequencyHz) {
  // The grid covers a ratio of 1000 in 1023 equal log steps: 200 Hz is a third of the way, so it
  // lands on 341. Frequencies outside the grid are clamped to its end points.
  const double steps = std::log(frequencyHz / 20.0) / std::log(1000.0) * (kPointCount - 1);
  int nearest = std::clamp(static_cast<int>(std::lround(steps)), 0, kPointCount - 1);
  // The grid's points are rounded values of pow(): the neighbours settle a near tie.
  for (int i = std::max(0, nearest - 1); i <= std::min(kPointCount - 1, nearest + 1); ++i) {
    if (std::abs(std::log(GridCurve::frequencyHz(i) / frequencyHz)) <
        std::abs(std::log(GridCurve::frequencyHz(nearest) / frequencyHz))) {
      nearest = i;
    }
  }
  return nearest;
}

GridCurve GridCurve::resampled(std::span<const MeasuredPoint> points) {
  GridCurve curve;
  if (points.size() < 2) {
    return curve;
  }
  const double lowest = points.front().frequencyHz * (1.0 - kEdgeTolerance);
  const double highest = points.back().frequencyHz * (1.0 + kEdgeTolerance);
  // Both lists rise in frequency, so the segment index moves forward across the whole loop and is
  // not reset for each grid point.
  std::size_t k = 0;
  for (int i = 0; i < kPointCount; ++i) {
    const double f = frequencyHz(i);
    if (f < lowest || f > highest) {
      continue;
    }
    // A grid point let in by the tolerance is pulled back onto the measured range, which keeps t
    // within 0..1.
    const double clamped = std::clamp(f, points.front().frequencyHz, points.back().frequencyHz);
    while (k + 2 < points.size() && points[k + 1].frequencyHz < clamped) {
      ++k;
    }
    const MeasuredPoint& a = points[k];
    const MeasuredPoint& b = points[k + 1];
    // Between points at 100 and 400 Hz, 200 Hz gives t = 0.5, the mean of the two levels.
    const double t = std::log(clamped / a.frequencyHz) / std::log(b.frequencyHz / a.frequencyHz);
    curve._levels[static_cast<std::size_t>(i)] = a.levelDb + t * (b.levelDb - a.levelDb);
  }
  return curve;
}

bool GridCurve::present(int i) const { return !std::isnan(_levels[static_cast<std::size_t>(i)]); }

bool GridCurve::empty() const {
  return std::all_of(_levels.begin(), _levels.end(), [](double v) { return std::isnan(v); });
}

// Averages the dB values themselves; the grid's even log spacing gives each octave the same
// weight.
double GridCurve::meanDb(double loHz, double hiHz) const {
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < kPointCount; ++i) {
    const double f = frequencyHz(i);
    if (present(i) && f >= loHz && f <= hiHz) {
      sum += levelDb(i);
      ++count;
    }
  }
  return count > 0 ? sum / count : kAbsent;
}

double GridCurve::normalisingShiftDb() const {
  double mean = meanDb(kNormalisedFromHz, kNormalisedToHz);
  if (std::isnan(mean)) {
    mean = meanDb(0.0, std::numeric_limits<double>::infinity());
  }
  return std::isnan(mean) ? 0.0 : -mean;
}

GridCurve GridCurve::shifted(double shiftDb) const {
  GridCurve out = *this;
  for (double& level : out._levels) {
    level += shiftDb;
  }
  return out;
}

GridCurve GridCurve::plus(std::span<const double> levelsDb) const {
  GridCurve out = *this;
  for (std::size_t i = 0; i < out._levels.size() && i < levelsDb.size(); ++i) {
    out._levels[i] += levelsDb[i];
  }
  return out;
}

int smoothingHalfWidth(Smoothing smoothing) {
  if (smoothing == Smoothing::kNone) {
    return 0;
  }
  // The grid spans log2(1000) octaves in 1023 steps.
  const double pointsPerOctave = (GridCurve::kPointCount - 1.0) / std::log2(1000.0);
  // The enum's value is N. At about 102.65 points per octave, 1/3 gives 17 points to each side,
  // 1/6 gives 9 and 1/12 gives 4.
  return static_cast<int>(std::lround(pointsPerOctave / (2.0 * static_cast<int>(smoothing))));
}

GridCurve GridCurve::smoothed(Smoothing smoothing) const {
  const int half = smoothingHalfWidth(smoothing);
  if (half == 0) {
    return *this;
  }
  // Running sums over the present points, so each window costs two look-ups.
  std::vector<double> sums(kPointCount + 1, 0.0);
  // Entry i covers the points before i, so the window [from, to) is the difference of two entries.
  std::vector<int> counts(kPointCount + 1, 0);
  for (int i = 0; i < kPointCount; ++i) {
    const bool here = present(i);
    sums[i + 1] = sums[i] + (here ? levelDb(i) : 0.0);
    counts[i + 1] = counts[i] + (here ? 1 : 0);
  }
  GridCurve out;
  for (int i = 0; i < kPointCount; ++i) {
    if (!present(i)) {
      continue;
    }
    const int from = std::max(0, i - half);
    const int to = std::min(kPointCount, i + half + 1);
    // Point i is present and inside its own window, so the divisor is at least 1. Near the ends
    // and beside gaps the mean is over fewer points.
    out._levels[static_cast<std::size_t>(i)] =
        (sums[to] - sums[from]) / (counts[to] - counts[from]);
  }
  return out;
}

// Two absent points count as equal here; a plain comparison would make a curve with gaps differ
// from its own copy.
bool GridCurve::operator==(const GridCurve& other) const {
  return std::equal(_levels.begin(), _levels.end(), other._levels.begin(), other._levels.end(),
                    [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; });
}

}  // namespace orlivo
