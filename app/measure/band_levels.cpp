/*
 * Computes the dB level of peaking bands, and how it changes with each parameter, at chosen grid
 * points. The constructor copies the cosines and sines of those points once, so an evaluation only
 * designs the biquad and combines table values. Slopes mix two methods: the coefficients are
 * differenced numerically, then carried through the level formula exactly. levelDb and
 * levelAndSlopes write the mutable _power, so despite being const they must not run concurrently
 * on one object.
 */
#include "app/measure/band_levels.h"

#include <cmath>

#include "app/filters/filters.h"
#include "app/filters/response_grid.h"

namespace orlivo {

namespace {

// The chart designs every band with these added to gain and Q, so Q 0 is still a filter.
constexpr double kChartOffset = 0.000001;
constexpr double kDbPerNeper = 4.342944819032518;  // 10 / ln 10
// Step of the central differences of the coefficients, in log Hz, dB and log Q.
constexpr double kSlopeStep = 1e-5;

// There is no a0: the formulas below use 1.0 in its place, which relies on peekFilter returning
// coefficients scaled to a[0] = 1.
struct Coefficients {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

Coefficients coefficientsOf(const PeakBand& band) {
  const filters::TransferFunction tf =
      filters::peekFilter(band.frequencyHz, band.q + kChartOffset, band.gainDb + kChartOffset);
  return {tf.b[0].real(), tf.b[1].real(), tf.b[2].real(), tf.a[1].real(), tf.a[2].real()};
}

Coefficients difference(const Coefficients& up, const Coefficients& down, double step) {
  const double k = 1.0 / (2.0 * step);
  return {(up.b0 - down.b0) * k, (up.b1 - down.b1) * k, (up.b2 - down.b2) * k,
          (up.a1 - down.a1) * k, (up.a2 - down.a2) * k};
}

// d(coefficients) / d(log f, gain, log Q).
std::array<Coefficients, 3> coefficientSlopes(const PeakBand& band) {
  // Multiplying by exp(step) moves the logarithm by exactly one step, so frequency and Q are
  // varied by factors while gain, already in dB, is varied by addition. The cost is six designs
  // per band, however many points are evaluated.
  const double up = std::exp(kSlopeStep);
  const double down = std::exp(-kSlopeStep);
  auto with = [&band](double f, double g, double q) {
    return coefficientsOf({band.frequencyHz * f, band.gainDb + g, band.q * q});
  };
  return {difference(with(up, 0, 1), with(down, 0, 1), kSlopeStep),
          difference(with(1, kSlopeStep, 1), with(1, -kSlopeStep, 1), kSlopeStep),
          difference(with(1, 0, up), with(1, 0, down), kSlopeStep)};
}

}  // namespace

// The tables are sized from _indices because the parameter has been moved from; _indices must
// therefore stay declared before them. The indices are not range-checked.
BandLevels::BandLevels(std::vector<int> indices)
    : _indices(std::move(indices)),
      _cos1(_indices.size()),
      _sin1(_indices.size()),
      _cos2(_indices.size()),
      _sin2(_indices.size()),
      _power(_indices.size()) {
  const filters::ResponseGrid& grid = filters::ResponseGrid::standard();
  for (std::size_t k = 0; k < _indices.size(); ++k) {
    const auto i = static_cast<std::size_t>(_indices[k]);
    _cos1[k] = grid.cos1()[i];
    _sin1[k] = grid.sin1()[i];
    _cos2[k] = grid.cos2()[i];
    _sin2[k] = grid.sin2()[i];
  }
}

// out needs room for at least size() values; anything beyond that is left untouched.
void BandLevels::levelDb(const PeakBand& band, std::span<double> out) const {
  const Coefficients c = coefficientsOf(band);
  for (std::size_t k = 0; k < _indices.size(); ++k) {
    const double nr = c.b0 + c.b1 * _cos1[k] + c.b2 * _cos2[k];
    const double ni = c.b1 * _sin1[k] + c.b2 * _sin2[k];
    const double dr = 1.0 + c.a1 * _cos1[k] + c.a2 * _cos2[k];
    const double di = c.a1 * _sin1[k] + c.a2 * _sin2[k];
    _power[k] = (nr * nr + ni * ni) / (dr * dr + di * di);
  }
  filters::powerDb(_power, out.first(_indices.size()));
}

void BandLevels::levelAndSlopes(const PeakBand& band, std::span<double> level,
                                const std::array<std::span<double>, 3>& slopes) const {
  levelDb(band, level);
  const Coefficients c = coefficientsOf(band);
  const std::array<Coefficients, 3> d = coefficientSlopes(band);
  for (std::size_t k = 0; k < _indices.size(); ++k) {
    // level = 10 log10(N / D): its slope is 10/ln10 * (N'/N - D'/D).
    const double nr = c.b0 + c.b1 * _cos1[k] + c.b2 * _cos2[k];
    const double ni = c.b1 * _sin1[k] + c.b2 * _sin2[k];
    const double dr = 1.0 + c.a1 * _cos1[k] + c.a2 * _cos2[k];
    const double di = c.a1 * _sin1[k] + c.a2 * _sin2[k];
    const double n = nr * nr + ni * ni;
    const double den = dr * dr + di * di;
    for (std::size_t p = 0; p < 3; ++p) {
      const Coefficients& s = d[p];
      // N is nr*nr + ni*ni, so N' is 2 * (nr*nr' + ni*ni'). The denominator works the same way,
      // but its constant 1.0 has no slope and drops out of dd.
      const double dn = 2.0 * (nr * (s.b0 + s.b1 * _cos1[k] + s.b2 * _cos2[k]) +
                               ni * (s.b1 * _sin1[k] + s.b2 * _sin2[k]));
      const double dd = 2.0 * (dr * (s.a1 * _cos1[k] + s.a2 * _cos2[k]) +
                               di * (s.a1 * _sin1[k] + s.a2 * _sin2[k]));
      slopes[p][k] = kDbPerNeper * (dn / n - dd / den);
    }
  }
}

// Levels in dB add because the bands multiply in series. With no bands the result is 1024 zeros,
// not an empty vector, so callers can index it by grid point either way.
std::vector<double> bandsLevelDb(std::span<const PeakBand> bands) {
  std::vector<int> all(filters::ResponseGrid::kPointCount);
  for (int i = 0; i < filters::ResponseGrid::kPointCount; ++i) {
    all[static_cast<std::size_t>(i)] = i;
  }
  const BandLevels levels(std::move(all));
  std::vector<double> sum(levels.size(), 0.0);
  std::vector<double> one(levels.size());
  for (const PeakBand& band : bands) {
    levels.levelDb(band, one);
    for (std::size_t k = 0; k < sum.size(); ++k) {
      sum[k] += one[k];
    }
  }
  return sum;
}

}  // namespace orlivo
