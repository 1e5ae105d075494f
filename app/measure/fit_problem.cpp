/*
 * Turns a fit request into the error, penalty and parameter numbers that a least-squares solver
 * and a greedy band placement work from. The constructor does the smoothing and point selection
 * once; afterwards the object is only read, and running band totals live in the caller's BandSums.
 * Point numbers passed between methods are positions in the fitted subset, shared by _base, _dip
 * and _levels, not grid indices. residuals and jacobian must keep the same row order and the same
 * conditions, or the solver follows wrong slopes. errorsOf stands apart: it reports unweighted
 * errors over every counted point.
 */
#include "app/measure/fit_problem.h"

#include <algorithm>
#include <cmath>

#include "app/measure/narrow_dips.h"

namespace orlivo {

namespace {

// Residuals are squared by the solver, so 1 dB of boost over the allowed level costs 100, against
// 0.25 for 1 dB of missing boost.
constexpr double kDipPenalty = 10.0;
constexpr double kCapPenalty = 10.0;
// Weak on purpose of scale: a 6 dB gain adds a residual of 0.3, or 0.09 once squared.
constexpr double kGainPull = 0.05;
// Every kFitStride-th counted point is fitted (and the last one).
constexpr std::size_t kFitStride = 2;
// A point gets a penalty row against stacked boosts when its error asks for more boost than
// this share of the cap.
constexpr double kGuardFraction = 0.9;
// Points within this many grid steps (1/12 octave) of a hopeless place are not tried again.
constexpr int kExcludedReach = 9;
constexpr double kGridOctaves = 9.965784284662087;  // log2(20000 / 20)
constexpr double kPointsPerOctave = (GridCurve::kPointCount - 1) / kGridOctaves;
// Mapped parameters stay this far inside (0, 1), so a start on a limit has a finite parameter.
constexpr double kEdgeFraction = 1e-3;

double logistic(double p) { return 1.0 / (1.0 + std::exp(-p)); }

// The tiny relative slack keeps a grid point lying on a range limit from being lost to rounding.
// Points come out in ascending order, which the width search in initialBand depends on.
std::vector<int> countedPoints(const GridCurve& deviation, double lowHz, double highHz) {
  std::vector<int> points;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    if (deviation.present(i) && f >= lowHz * (1 - 1e-9) && f <= highHz * (1 + 1e-9)) {
      points.push_back(i);
    }
  }
  return points;
}

// Positive means louder than the target. A point missing from either curve is not set here.
GridCurve deviationOf(const GridCurve& measurement, const GridCurve& target) {
  GridCurve out;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    if (measurement.present(i) && target.present(i)) {
      out.setLevelDb(i, measurement.levelDb(i) - target.levelDb(i));
    }
  }
  return out;
}

std::vector<double> keptLevels(const FitRequest& request) {
  std::vector<PeakBand> kept;
  for (int b = 0; b < kBandCount; ++b) {
    if (std::find(request.freeBands.begin(), request.freeBands.end(), b) ==
        request.freeBands.end()) {
      kept.push_back(request.bands[static_cast<std::size_t>(b)]);
    }
  }
  return bandsLevelDb(kept);
}

double crossoverAt(const FitRequest& request, int i) {
  return request.crossoverDb.empty() ? 0.0 : request.crossoverDb[static_cast<std::size_t>(i)];
}

}  // namespace

// Bounds hold logarithms for frequency and Q, so minHz and minQ must be above 0, and each range
// needs a positive width because parametersOf divides by it. _levels starts empty and is replaced
// once the fitted points are known.
FitProblem::FitProblem(const FitRequest& request)
    : _limits(request.limits),
      _levels({}),
      _bounds{{{std::log(request.limits.minHz), std::log(request.limits.maxHz)},
               {request.limits.minGainDb, request.limits.highestGainDb()},
               {std::log(request.limits.minQ), std::log(request.limits.maxQ)}}} {
  const GridCurve deviation = deviationOf(request.measurement, request.target);
  const NarrowDips dips(deviation);
  // Two smoothed curves serve two purposes: the bridged one drives the fit, while the plain one,
  // dips included, feeds the errors that are reported.
  const GridCurve bridged = dips.bridged(deviation).smoothed(request.smoothing);
  const GridCurve plain = deviation.smoothed(request.smoothing);
  const std::vector<double> kept = keptLevels(request);
  _counted = countedPoints(deviation, request.lowHz, request.highHz);
  _ceilings.assign(GridCurve::kPointCount, request.limits.highestGainDb());
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    if (dips.at(i)) {
      _ceilings[static_cast<std::size_t>(i)] = 0.0;
    }
  }
  std::vector<int> fitted;
  for (std::size_t k = 0; k < _counted.size(); ++k) {
    const int i = _counted[k];
    const double crossover = crossoverAt(request, i);
    _plain.push_back(plain.levelDb(i) + crossover);
    // Six counted points give fitted positions 0, 2, 4 and 5: the last is kept so the end of the
    // range still has a say.
    if (k % kFitStride != 0 && k + 1 != _counted.size()) {
      continue;
    }
    const double base = bridged.levelDb(i) + crossover + kept[static_cast<std::size_t>(i)];
    // With the default 6 dB cap, a point is guarded when its base error is below -5.4 dB. The size
    // of fitted is stored before the push below, so it equals this point's own position.
    if (dips.at(i) || -base > kGuardFraction * request.limits.highestGainDb()) {
      _guarded.push_back(fitted.size());
    }
    fitted.push_back(i);
    _base.push_back(base);
    _dip.push_back(dips.at(i));
  }
  _levels = BandLevels(std::move(fitted));
}

void FitProblem::addBand(BandSums& sums, const PeakBand& band) const {
  std::vector<double> level(pointCount());
  _levels.levelDb(band, level);
  for (std::size_t k = 0; k < level.size(); ++k) {
    sums.eqDb[k] += level[k];
  }
}

// Adds to sum without clearing it, so callers pass in a copy of the levels already present.
std::vector<std::vector<double>> FitProblem::levelsOf(const std::vector<PeakBand>& bands,
                                                      std::vector<double>& sum) const {
  std::vector<std::vector<double>> levels(bands.size(), std::vector<double>(pointCount()));
  for (std::size_t b = 0; b < bands.size(); ++b) {
    _levels.levelDb(bands[b], levels[b]);
    for (std::size_t k = 0; k < pointCount(); ++k) {
      sum[k] += levels[b][k];
    }
  }
  return levels;
}

void FitProblem::residuals(const BandSums& below, const std::vector<PeakBand>& bands,
                           Eigen::VectorXd& out) const {
  std::vector<double> eq = below.eqDb;
  levelsOf(bands, eq);
  const std::size_t n = pointCount();
  out.resize(residualCount(static_cast<int>(bands.size())));
  const double cap = _limits.highestGainDb();
  for (std::size_t k = 0; k < n; ++k) {
    const double error = _base[k] + eq[k];
    // An error of +2 dB gives 2 and one of -2 dB gives -1, so a boost request costs a quarter as
    // much once squared.
    out[static_cast<Eigen::Index>(k)] = error > 0 ? error : kBoostWeight * error;
  }
  for (std::size_t g = 0; g < _guarded.size(); ++g) {
    const std::size_t k = _guarded[g];
    const double allowed = _dip[k] ? 0.0 : cap;
    const double weight = _dip[k] ? kDipPenalty : kCapPenalty;
    // With a cap of 6 dB, a total of 7 dB gives 10; inside a dip, 0.5 dB already gives 5. At or
    // below the allowed level the row is 0.
    out[static_cast<Eigen::Index>(n + g)] = weight * std::max(0.0, eq[k] - allowed);
  }
  const std::size_t pull = n + _guarded.size();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    out[static_cast<Eigen::Index>(pull + b)] = kGainPull * bands[b].gainDb;
  }
}

void FitProblem::jacobian(const BandSums& below, const std::vector<PeakBand>& bands,
                          const Eigen::VectorXd& parameters, Eigen::MatrixXd& out) const {
  std::vector<double> eq = below.eqDb;
  levelsOf(bands, eq);
  const std::size_t n = pointCount();
  // Zeroing matters: guarded rows are written only where the limit is exceeded, and each band's
  // pull row only in its gain column.
  out.setZero(residualCount(static_cast<int>(bands.size())),
              static_cast<Eigen::Index>(3 * bands.size()));
  std::vector<double> level(n);
  std::array<std::vector<double>, 3> slopes{std::vector<double>(n), std::vector<double>(n),
                                            std::vector<double>(n)};
  const double cap = _limits.highestGainDb();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    _levels.levelAndSlopes(bands[b], level, {slopes[0], slopes[1], slopes[2]});
    for (std::size_t j = 0; j < 3; ++j) {
      const auto column = static_cast<Eigen::Index>(3 * b + j);
      const double s = logistic(parameters[column]);
      // Slope of the bounded mapping, from solver parameter to log Hz, dB or log Q. For gain
      // limits of -30 and 6 dB, parameter 0 gives 36 * 0.5 * 0.5 = 9 dB per unit. parameters must
      // be the vector that bands was made from.
      const double chain = (_bounds[j].high - _bounds[j].low) * s * (1.0 - s);
      for (std::size_t k = 0; k < n; ++k) {
        const double error = _base[k] + eq[k];
        out(static_cast<Eigen::Index>(k), column) =
            (error > 0 ? 1.0 : kBoostWeight) * slopes[j][k] * chain;
      }
      for (std::size_t g = 0; g < _guarded.size(); ++g) {
        const std::size_t k = _guarded[g];
        if (eq[k] > (_dip[k] ? 0.0 : cap)) {
          out(static_cast<Eigen::Index>(n + g), column) =
              (_dip[k] ? kDipPenalty : kCapPenalty) * slopes[j][k] * chain;
        }
      }
      if (j == 1) {
        out(static_cast<Eigen::Index>(n + _guarded.size() + b), column) = kGainPull * chain;
      }
    }
  }
}

// The logistic keeps finite parameters within the limits. With the default limits, three zeros
// give the midpoints: about 632 Hz, -12 dB and Q 1.
PeakBand FitProblem::bandAt(const Eigen::Ref<const Eigen::Vector3d>& parameters) const {
  std::array<double, 3> v{};
  for (std::size_t j = 0; j < 3; ++j) {
    v[j] = _bounds[j].low +
           (_bounds[j].high - _bounds[j].low) * logistic(parameters[static_cast<Eigen::Index>(j)]);
  }
  return {std::exp(v[0]), v[1], std::exp(v[2])};
}

Eigen::Vector3d FitProblem::parametersOf(const PeakBand& band) const {
  const std::array<double, 3> v{std::log(band.frequencyHz), band.gainDb, std::log(band.q)};
  Eigen::Vector3d p;
  for (std::size_t j = 0; j < 3; ++j) {
    double fraction = (v[j] - _bounds[j].low) / (_bounds[j].high - _bounds[j].low);
    // Without this, a value on a limit would map to infinity. The parameter stays within about
    // -6.9 to 6.9, so a start at 6 dB with the default limits comes back from bandAt as 5.964 dB.
    fraction = std::clamp(fraction, kEdgeFraction, 1.0 - kEdgeFraction);
    p[static_cast<Eigen::Index>(j)] = std::log(fraction / (1.0 - fraction));
  }
  return p;
}

double FitProblem::errorAt(const BandSums& sums, std::size_t point) const {
  return _base[point] + sums.eqDb[point];
}

double FitProblem::demandAt(const BandSums& sums, std::size_t point) const {
  const double error = errorAt(sums, point);
  if (error > 0) {
    return error;
  }
  const double headroom = _limits.highestGainDb() - sums.eqDb[point];
  if (_dip[point] || headroom <= 0) {
    return 0.0;
  }
  // Only the boost that still fits counts: an error of -8 dB with 4 dB already added under a 6 dB
  // cap demands 0.5 * 2 = 1 dB.
  return kBoostWeight * std::min(-error, headroom);
}

std::optional<std::size_t> FitProblem::worstPoint(const BandSums& sums,
                                                  const std::vector<bool>& excluded,
                                                  double thresholdDb) const {
  std::optional<std::size_t> worst;
  double largest = thresholdDb;
  for (std::size_t k = 0; k < pointCount(); ++k) {
    const double demand = demandAt(sums, k);
    // The comparison is strict, so demand equal to the threshold is ignored and the lowest point
    // wins a tie. An empty result ends the greedy pass.
    if (!excluded[k] && demand > largest) {
      largest = demand;
      worst = k;
    }
  }
  return worst;
}

PeakBand FitProblem::initialBand(const BandSums& sums, std::size_t point) const {
  const double error = errorAt(sums, point);
  // The width where the error keeps its sign and at least half its size.
  auto holds = [&](std::size_t k) {
    const double e = errorAt(sums, k);
    return (e > 0) == (error > 0) && std::abs(e) >= std::abs(error) / 2;
  };
  std::size_t left = point;
  while (left > 0 && holds(left - 1)) {
    --left;
  }
  std::size_t right = point;
  while (right + 1 < pointCount() && holds(right + 1)) {
    ++right;
  }
  const std::vector<int>& grid = _levels.indices();
  // Width is measured in grid steps because fitted positions skip points, and is at least two
  // steps so that spread stays above 1.
  const double octaves =
      std::max(2.0, static_cast<double>(grid[right] - grid[left] + 1)) / kPointsPerOctave;
  const double spread = std::exp2(octaves);
  // Converts a bandwidth in octaves to Q: one octave gives sqrt(2) / 1 = 1.41, two octaves give 2
  // / 3 = 0.67.
  const double q = std::clamp(std::sqrt(spread) / (spread - 1.0), _limits.minQ, _limits.maxQ);
  // Held at 0 or above so that the clamp below has ordered limits when bands already exceed the
  // cap; minGainDb must not be positive.
  const double headroom = std::max(0.0, _limits.highestGainDb() - sums.eqDb[point]);
  const double gain = std::clamp(-error, _limits.minGainDb, headroom);
  return {GridCurve::frequencyHz(grid[point]), gain, q};
}

// The point itself is always marked, so each rejected band shrinks the choice and the greedy loop
// cannot retry it forever.
void FitProblem::exclude(std::vector<bool>& excluded, std::size_t point) const {
  const std::vector<int>& grid = _levels.indices();
  for (std::size_t k = 0; k < pointCount(); ++k) {
    if (std::abs(grid[k] - grid[point]) <= kExcludedReach) {
      excluded[k] = true;
    }
  }
}

// allBandsDb covers the full grid and must include the kept bands, since _plain holds only
// measurement, target and crossover. Errors of 3 and -4 dB give a maximum of 4 and an rms of 3.54;
// with no counted points all fields stay 0.
FitErrors FitProblem::errorsOf(const std::vector<double>& allBandsDb) const {
  FitErrors errors;
  double squares = 0.0;
  for (std::size_t k = 0; k < _counted.size(); ++k) {
    const double error = _plain[k] + allBandsDb[static_cast<std::size_t>(_counted[k])];
    squares += error * error;
    errors.maxDb = std::max(errors.maxDb, std::abs(error));
  }
  errors.points = static_cast<int>(_counted.size());
  errors.rmsDb = errors.points > 0 ? std::sqrt(squares / errors.points) : 0.0;
  return errors;
}

}  // namespace orlivo
