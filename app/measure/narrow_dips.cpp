#include "app/measure/narrow_dips.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orlivo {

namespace {

constexpr int kMargin = 2;
constexpr double kGridOctaves = 9.965784284662087;  // log2(20000 / 20)
constexpr double kPointsPerOctave = (GridCurve::kPointCount - 1) / kGridOctaves;
// The local average a dip is measured against: +-1/4 octave.
constexpr int kBaselineHalfWidth = 26;
// A dip's skirts: still this far below the local level, and at most this many points (1/8
// octave) beyond its core on each side.
constexpr double kSkirtDepthDb = 0.5;
constexpr int kSkirtReach = 13;

// At each point present in `at`, the mean of the present points of `curve` within +-half.
GridCurve averageOver(const GridCurve& curve, const GridCurve& at, int half) {
  GridCurve out;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    if (!at.present(i)) {
      continue;
    }
    double sum = 0.0;
    int count = 0;
    for (int j = std::max(0, i - half); j <= std::min(GridCurve::kPointCount - 1, i + half); ++j) {
      if (curve.present(j)) {
        sum += curve.levelDb(j);
        ++count;
      }
    }
    if (count > 0) {
      out.setLevelDb(i, sum / count);
    }
  }
  return out;
}

struct Run {
  int from = 0;
  int to = 0;  // one past the last point
};

// The runs of points more than kDipDepthDb below the baseline.
std::vector<Run> runsBelow(const GridCurve& deviation, const GridCurve& baseline) {
  std::vector<Run> runs;
  auto below = [&](int j) {
    return deviation.present(j) && baseline.present(j) &&
           deviation.levelDb(j) < baseline.levelDb(j) - NarrowDips::kDipDepthDb;
  };
  int i = 0;
  while (i < GridCurve::kPointCount) {
    if (!below(i)) {
      ++i;
      continue;
    }
    int end = i;
    while (end < GridCurve::kPointCount && below(end)) {
      ++end;
    }
    runs.push_back({i, end});
    i = end;
  }
  return runs;
}

// The points of the run deeper than half the run's depth below the baseline: the width that
// makes a dip narrow or broad, as a peaking filter's bandwidth is taken at half its gain.
int halfDepthWidth(const GridCurve& deviation, const GridCurve& baseline, const Run& run) {
  double depth = 0.0;
  for (int j = run.from; j < run.to; ++j) {
    depth = std::max(depth, baseline.levelDb(j) - deviation.levelDb(j));
  }
  int width = 0;
  for (int j = run.from; j < run.to; ++j) {
    width += baseline.levelDb(j) - deviation.levelDb(j) >= depth / 2 ? 1 : 0;
  }
  return width;
}

bool skirt(const GridCurve& deviation, const GridCurve& baseline, int i) {
  return deviation.present(i) && baseline.present(i) &&
         deviation.levelDb(i) < baseline.levelDb(i) - kSkirtDepthDb;
}

}  // namespace

NarrowDips::NarrowDips(const GridCurve& deviation) : _mask(GridCurve::kPointCount, false) {
  // The local level a dip is measured against leaves out the dips themselves, which would
  // otherwise pull it down.
  GridCurve rest = deviation;
  const GridCurve first = averageOver(deviation, deviation, kBaselineHalfWidth);
  for (const Run& run : runsBelow(deviation, first)) {
    for (int j = run.from; j < run.to; ++j) {
      rest.setLevelDb(j, std::numeric_limits<double>::quiet_NaN());
    }
  }
  const GridCurve baseline = averageOver(rest, deviation, kBaselineHalfWidth);
  const int maxWidth = static_cast<int>(std::floor(kMaxDipOctaves * kPointsPerOctave));
  for (const Run& run : runsBelow(deviation, baseline)) {
    if (halfDepthWidth(deviation, baseline, run) >= maxWidth) {
      continue;
    }
    // The dip reaches out as far as its skirts stay below the local level (a little way).
    int from = run.from;
    while (from > 0 && run.from - from < kSkirtReach && skirt(deviation, baseline, from - 1)) {
      --from;
    }
    int to = run.to;
    while (to < GridCurve::kPointCount && to - run.to < kSkirtReach &&
           skirt(deviation, baseline, to)) {
      ++to;
    }
    std::fill(_mask.begin() + std::max(0, from - kMargin),
              _mask.begin() + std::min(GridCurve::kPointCount, to + kMargin), true);
  }
}

bool NarrowDips::any() const { return std::find(_mask.begin(), _mask.end(), true) != _mask.end(); }

GridCurve NarrowDips::bridged(const GridCurve& deviation) const {
  GridCurve out = deviation;
  int i = 0;
  while (i < GridCurve::kPointCount) {
    if (!at(i)) {
      ++i;
      continue;
    }
    int end = i;
    while (end < GridCurve::kPointCount && at(end)) {
      ++end;
    }
    // A straight line between the present points just outside the run (or a level edge).
    const int left = i - 1;
    const bool hasLeft = left >= 0 && deviation.present(left);
    const bool hasRight = end < GridCurve::kPointCount && deviation.present(end);
    if (!hasLeft && !hasRight) {
      i = end;
      continue;
    }
    const double a = hasLeft ? deviation.levelDb(left) : deviation.levelDb(end);
    const double b = hasRight ? deviation.levelDb(end) : a;
    for (int j = i; j < end; ++j) {
      if (out.present(j)) {
        const double t = static_cast<double>(j - left) / static_cast<double>(end - left);
        out.setLevelDb(j, a + t * (b - a));
      }
    }
    i = end;
  }
  return out;
}

}  // namespace orlivo
