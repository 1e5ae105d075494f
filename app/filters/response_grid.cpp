/*
 * Tabulates logarithmically spaced frequencies from 20 Hz to 20 kHz with the cosines and sines of
 * w and 2w, and evaluates biquads on them. The constructor fills the tables, and biquadLevelDb
 * only reads them, so many curves share one set of trigonometry.
 */
#include "app/filters/response_grid.h"

#include <cmath>

namespace orlivo::filters {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kLowestW = 0.0007123792865282978;  // 2*pi*20 / 176400
constexpr double kHighestW = 0.7123792865282977;    // 2*pi*20000 / 176400

}  // namespace

ResponseGrid::ResponseGrid()
    : _w(logspace(std::log10(kLowestW), std::log10(kHighestW))),
      _hz(kPointCount),
      _cos1(kPointCount),
      _sin1(kPointCount),
      _cos2(kPointCount),
      _sin2(kPointCount) {
  for (int i = 0; i < kPointCount; ++i) {
    const double w = _w[i].real();
    _hz[i] = w * kSampleRate / kTwoPi;
    _cos1[i] = std::cos(w);
    _sin1[i] = std::sin(w);
    _cos2[i] = std::cos(2.0 * w);
    _sin2[i] = std::sin(2.0 * w);
  }
}

// The grid is built on the first call, and later calls return the same object.
const ResponseGrid& ResponseGrid::standard() {
  static const ResponseGrid grid;
  return grid;
}

void ResponseGrid::biquadLevelDb(const TransferFunction& tf, std::span<double> power,
                                 std::span<double> out) const {
  // The biquad at e^-jw, with cos/sin of w and 2w taken from the grid: the same numbers as
  // freqz without one complex exponential per point.
  const double b0 = tf.b[0].real(), b1 = tf.b[1].real(), b2 = tf.b[2].real();
  const double a1 = tf.a[1].real(), a2 = tf.a[2].real();
  for (int i = 0; i < kPointCount; ++i) {
    const double nr = b0 + b1 * _cos1[i] + b2 * _cos2[i];
    // The true imaginary parts are negative; squaring makes the sign irrelevant.
    const double ni = b1 * _sin1[i] + b2 * _sin2[i];
    const double dr = 1.0 + a1 * _cos1[i] + a2 * _cos2[i];
    const double di = a1 * _sin1[i] + a2 * _sin2[i];
    power[i] = (nr * nr + ni * ni) / (dr * dr + di * di);
  }
  powerDb(power.first(kPointCount), out.first(kPointCount));
}

}  // namespace orlivo::filters
