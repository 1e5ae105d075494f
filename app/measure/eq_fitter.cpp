#include "app/measure/eq_fitter.h"

#include <cmath>
#include <iterator>
#include <numeric>
#include <unsupported/Eigen/NonLinearOptimization>

#include "app/measure/fit_problem.h"

namespace orlivo {

namespace {

// A greedy pass stops when no weighted error left is larger than this (dB).
constexpr double kGoodEnoughDb = 0.5;
// Function evaluations of one band refined alone, and of the joint refinement of all bands.
constexpr int kBandEvaluations = 60;
constexpr int kJointEvaluations = 120;

// The Eigen functor over the bands of one refinement: 3 parameters per band (bounded mappings of
// log frequency, gain and log Q), the residuals of FitProblem.
class BandsFunctor {
 public:
  using Scalar = double;
  using InputType = Eigen::VectorXd;
  using ValueType = Eigen::VectorXd;
  using JacobianType = Eigen::MatrixXd;
  // Eigen's names for the functor's sizes.
  enum {
    InputsAtCompileTime = Eigen::Dynamic,  // NOLINT(readability-identifier-naming)
    ValuesAtCompileTime = Eigen::Dynamic   // NOLINT(readability-identifier-naming)
  };

  BandsFunctor(const FitProblem& problem, const BandSums& below, int bandCount)
      : _problem(problem), _below(below), _bandCount(bandCount) {}

  int inputs() const { return 3 * _bandCount; }
  int values() const { return _problem.residualCount(_bandCount); }

  int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const {
    _problem.residuals(_below, bands(x), residuals);
    return 0;
  }
  int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const {
    _problem.jacobian(_below, bands(x), x, jacobian);
    return 0;
  }

  std::vector<PeakBand> bands(const Eigen::VectorXd& x) const {
    std::vector<PeakBand> out(static_cast<std::size_t>(_bandCount));
    for (int b = 0; b < _bandCount; ++b) {
      out[static_cast<std::size_t>(b)] = _problem.bandAt(x.segment<3>(3 * b));
    }
    return out;
  }

 private:
  const FitProblem& _problem;
  const BandSums& _below;
  int _bandCount;
};

std::vector<PeakBand> refine(const FitProblem& problem, const BandSums& below,
                             const std::vector<PeakBand>& start, int evaluations) {
  const int count = static_cast<int>(start.size());
  Eigen::VectorXd x(3 * count);
  for (int b = 0; b < count; ++b) {
    x.segment<3>(3 * b) = problem.parametersOf(start[static_cast<std::size_t>(b)]);
  }
  BandsFunctor functor(problem, below, count);
  Eigen::LevenbergMarquardt<BandsFunctor> solver(functor);
  solver.parameters.maxfev = evaluations;
  solver.minimize(x);
  return functor.bands(x);
}

// The greedy start: one band at a time where the weighted error is largest.
std::vector<PeakBand> placeBands(const FitProblem& problem, std::size_t bandCount) {
  std::vector<PeakBand> placed;
  BandSums sums = problem.emptySums();
  std::vector<bool> excluded(problem.pointCount(), false);
  while (placed.size() < bandCount) {
    const std::optional<std::size_t> worst = problem.worstPoint(sums, excluded, kGoodEnoughDb);
    if (!worst) {
      break;
    }
    const double demandBefore = problem.demandAt(sums, *worst);
    const PeakBand band =
        refine(problem, sums, {problem.initialBand(sums, *worst)}, kBandEvaluations).front();
    BandSums with = sums;
    problem.addBand(with, band);
    if (problem.demandAt(with, *worst) > 0.9 * demandBefore) {
      // The band cannot help here (a boost at its cap, say): never try this place again.
      problem.exclude(excluded, *worst);
      continue;
    }
    sums = std::move(with);
    placed.push_back(band);
  }
  return placed;
}

// The penalty keeps boosts near their ceilings; this makes the ceilings hard: while the bands
// add more than allowed somewhere, the boost that adds most there comes down one step.
void keepBelowCeilings(std::vector<PeakBand>& bands, const FitProblem& problem,
                       const FitLimits& limits) {
  constexpr double kToleranceDb = 0.05;
  const std::vector<double>& ceilings = problem.boostCeilings();
  for (;;) {
    const std::vector<double> sum = bandsLevelDb(bands);
    std::size_t worst = 0;
    for (std::size_t i = 1; i < sum.size(); ++i) {
      if (sum[i] - ceilings[i] > sum[worst] - ceilings[worst]) {
        worst = i;
      }
    }
    if (sum[worst] <= ceilings[worst] + kToleranceDb) {
      return;
    }
    PeakBand* largest = nullptr;
    double largestDb = 0.0;
    for (PeakBand& band : bands) {
      const double levelDb = bandsLevelDb(std::span<const PeakBand>(&band, 1))[worst];
      if (band.gainDb > 0 && levelDb > largestDb) {
        largest = &band;
        largestDb = levelDb;
      }
    }
    if (largest == nullptr) {
      return;
    }
    largest->gainDb = std::max(0.0, largest->gainDb - limits.gainStepDb);
  }
}

// On the step's grid, as the nearest decimal (1.2, not 1.2000000000000002).
double stepped(double value, double step) { return std::round(value / step) / (1.0 / step); }

PeakBand rounded(const PeakBand& band, const FitLimits& limits) {
  return {
      std::clamp(std::round(band.frequencyHz), static_cast<double>(limits.minHz),
                 static_cast<double>(limits.maxHz)),
      std::clamp(stepped(band.gainDb, limits.gainStepDb), limits.minGainDb, limits.highestGainDb()),
      std::clamp(stepped(band.q, limits.qStep), limits.minQ, limits.maxQ)};
}

// Gives each fitted band the free band nearest in frequency, larger gains choosing first, so the
// bands move as little as they can.
void assignBands(const std::vector<PeakBand>& fitted, const FitRequest& request,
                 FitResult& result) {
  std::vector<std::size_t> order(fitted.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&fitted](std::size_t a, std::size_t b) {
    return std::abs(fitted[a].gainDb) > std::abs(fitted[b].gainDb);
  });
  std::vector<int> open = request.freeBands;
  for (std::size_t k : order) {
    const PeakBand& band = fitted[k];
    auto nearest = std::min_element(open.begin(), open.end(), [&](int a, int b) {
      const auto distance = [&](int i) {
        return std::abs(
            std::log(request.bands[static_cast<std::size_t>(i)].frequencyHz / band.frequencyHz));
      };
      return distance(a) < distance(b);
    });
    result.bands[static_cast<std::size_t>(*nearest)] = band;
    result.usedBands.push_back(*nearest);
    open.erase(nearest);
  }
  std::sort(result.usedBands.begin(), result.usedBands.end());
}

}  // namespace

FitErrors predictionErrors(const FitRequest& request, std::span<const PeakBand> bands) {
  return FitProblem(request).errorsOf(bandsLevelDb(bands));
}

FitResult fitEqualizer(const FitRequest& request) {
  FitResult result;
  result.bands = request.bands;
  result.freeBands = request.freeBands;
  for (int band : request.freeBands) {
    result.bands[static_cast<std::size_t>(band)].gainDb = 0.0;
  }
  const FitProblem problem(request);
  result.before = problem.errorsOf(bandsLevelDb(request.bands));
  std::vector<PeakBand> fitted = placeBands(problem, request.freeBands.size());
  if (!fitted.empty()) {
    fitted = refine(problem, problem.emptySums(), fitted, kJointEvaluations);
  }
  for (PeakBand& band : fitted) {
    band = rounded(band, request.limits);
  }
  keepBelowCeilings(fitted, problem, request.limits);
  std::vector<PeakBand> kept;
  std::copy_if(fitted.begin(), fitted.end(), std::back_inserter(kept),
               [](const PeakBand& band) { return band.gainDb != 0.0; });
  assignBands(kept, request, result);
  result.after = problem.errorsOf(bandsLevelDb(result.bands));
  return result;
}

}  // namespace orlivo
