#pragma once

#include <Eigen/Core>
#include <array>
#include <optional>
#include <vector>

#include "app/measure/band_levels.h"
#include "app/measure/eq_fitter.h"

namespace orlivo {

// The summed level of bands that a refinement builds on, at the counted points.
struct BandSums {
  std::vector<double> eqDb;
};

// The least-squares problem behind fitEqualizer. Errors are reported at the counted points (grid
// points within the range where both the measurement and the target are known) and fitted at
// every other one of them (1/50 octave apart, fine enough for the narrowest band, Q 10, and
// half the rows for the solver). Residuals, in this order:
//   - per point, the weighted error: (smoothed, dip-bridged deviation + kept bands + crossover +
//     fitted bands), times 1 where it asks for a cut and kBoostWeight where it asks for a boost;
//   - per guarded point, a penalty on the fitted bands' summed level above what is allowed there:
//     0 dB in a narrow dip, the boost cap where the error asks for more boost than the cap (so
//     boosts never stack beyond it; elsewhere the error itself asks for no more);
//   - per band, a small pull of its gain towards 0 dB.
// Each band has three parameters, bounded mappings of log frequency, gain and log Q.
class FitProblem {
 public:
  explicit FitProblem(const FitRequest& request);

  std::size_t pointCount() const { return _levels.size(); }
  int residualCount(int bandCount) const {
    return static_cast<int>(pointCount() + _guarded.size()) + bandCount;
  }

  BandSums emptySums() const { return {std::vector<double>(pointCount(), 0.0)}; }
  void addBand(BandSums& sums, const PeakBand& band) const;

  void residuals(const BandSums& below, const std::vector<PeakBand>& bands,
                 Eigen::VectorXd& out) const;
  void jacobian(const BandSums& below, const std::vector<PeakBand>& bands,
                const Eigen::VectorXd& parameters, Eigen::MatrixXd& out) const;

  PeakBand bandAt(const Eigen::Ref<const Eigen::Vector3d>& parameters) const;
  Eigen::Vector3d parametersOf(const PeakBand& band) const;

  // How much the point asks for correction, weighted as the fit weighs it (dB); a boost is not
  // asked for in a narrow dip nor beyond the cap.
  double demandAt(const BandSums& sums, std::size_t point) const;
  // The counted point with the largest demand, if it exceeds thresholdDb and is not excluded.
  std::optional<std::size_t> worstPoint(const BandSums& sums, const std::vector<bool>& excluded,
                                        double thresholdDb) const;
  // A band that would cancel the error at the point: its depth, and a Q from its width.
  PeakBand initialBand(const BandSums& sums, std::size_t point) const;
  // Excludes the points within 1/12 octave of `point`.
  void exclude(std::vector<bool>& excluded, std::size_t point) const;

  // The most the fitted bands may add at each grid point (1024 values): the boost cap, and 0 dB
  // in a narrow dip.
  const std::vector<double>& boostCeilings() const { return _ceilings; }

  // The errors of the plain (unbridged) smoothed deviation plus `allBandsDb` (1024 levels of all
  // 36 bands) plus the crossover, over the counted points.
  FitErrors errorsOf(const std::vector<double>& allBandsDb) const;

 private:
  struct Bound {
    double low = 0.0;
    double high = 1.0;
  };

  double errorAt(const BandSums& sums, std::size_t point) const;
  // The levels of every band at every point, and their sum.
  std::vector<std::vector<double>> levelsOf(const std::vector<PeakBand>& bands,
                                            std::vector<double>& sum) const;

  FitLimits _limits;
  // At the fitted points: their grid places, what the fit corrects (bridged) and the dips.
  BandLevels _levels;
  std::vector<double> _base;
  std::vector<bool> _dip;
  // The fitted points that get a penalty row.
  std::vector<std::size_t> _guarded;
  // At the counted points: their grid places and what is reported (plain).
  std::vector<int> _counted;
  std::vector<double> _plain;
  std::vector<double> _ceilings;
  std::array<Bound, 3> _bounds;
};

}  // namespace orlivo
