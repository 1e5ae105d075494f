/*
 * Designs digital Butterworth and peaking filters and computes their levels in decibels. A
 * Butterworth design starts as an analog prototype with cut-off 1, moves to the pre-warped corner
 * as low-pass or high-pass, and reaches the z plane through the bilinear transform. It stays in
 * zeros, poles and gain until zpk2tf expands it. Levels come from those roots through zpkLevelDb,
 * or from coefficients through freqz and db. No function keeps state between calls.
 */
#include "app/filters/filters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

namespace orlivo::filters {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr std::size_t kGridPoints = 1024;

// The hot loops also get a clone for processors with AVX2 and FMA, chosen when the program loads.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define ORLIVO_WIDE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define ORLIVO_WIDE_VECTOR_CLONES
#endif

Complex at(const ComplexVector& v, std::size_t i) { return i < v.size() ? v[i] : Complex{}; }

ComplexVector reversed(const ComplexVector& v) { return ComplexVector(v.rbegin(), v.rend()); }

ComplexVector negated(const ComplexVector& v) { return multiplyScalar(v, -1.0); }

// f(e) for every element e of v.
template <class F>
ComplexVector mapped(const ComplexVector& v, F&& f) {
  ComplexVector out(v.size());
  std::transform(v.begin(), v.end(), out.begin(), std::forward<F>(f));
  return out;
}

// Pre-warped analog cut-off (rad/s, for the bilinear transform at kNormalisedRate) of a digital
// corner cutoffHz.
double prewarp(double cutoffHz, double sampleRate) {
  // wn is the corner as a fraction of half the sample rate and must stay below 1, where the
  // tangent diverges. A corner at a quarter of sampleRate gives wn = 0.5, tangent 1 and result 4.
  double wn = 2.0 * cutoffHz / sampleRate;
  return 2.0 * kNormalisedRate * std::tan(std::numbers::pi * wn / 2.0);
}

}  // namespace

TransferFunction peekFilter(double frequencyHz, double q, double gainDb) {
  // Dividing by 40 makes amplitude the square root of the linear gain, because b multiplies alpha
  // by it and a divides by it. For 20 dB it is 3.162, and the centre gain is its square, 10.
  double amplitude = std::pow(10.0, gainDb / 40.0);
  double w0 = 2.0 * std::numbers::pi * frequencyHz / kSampleRate;
  double alpha = std::sin(w0) / 2.0 / q;
  double a0 = 1.0 + alpha / amplitude;
  double c = -2.0 * std::cos(w0) / a0;
  // Dividing by a0 makes a[0] equal 1, which ResponseGrid::biquadLevelDb assumes. At 0 dB b equals
  // a.
  return {{(1.0 + alpha * amplitude) / a0, c, (1.0 - alpha * amplitude) / a0},
          {1.0, c, (1.0 - alpha / amplitude) / a0}};
}

// Stepping m by 2 keeps the poles symmetric about the real axis: order 2 takes m = -1 and 1,
// giving -0.707 + 0.707i and -0.707 - 0.707i. An order of 0 or less leaves no roots and gain 1.
Zpk buttap(int order) {
  Zpk zpk;
  for (int m = 1 - order; m <= order - 1; m += 2) {
    double angle = std::numbers::pi * m / (2.0 * order);
    zpk.poles.push_back(-std::exp(Complex(0.0, angle)));
  }
  return zpk;
}

int relativeDegree(const ComplexVector& zeros, const ComplexVector& poles) {
  return static_cast<int>(poles.size()) - static_cast<int>(zeros.size());
}

// Scaling the roots alone would change the gain at s = 0; the factor wo^degree restores it.
Zpk lowpass(const Zpk& prototype, double wo) {
  int degree = relativeDegree(prototype.zeros, prototype.poles);
  return {multiplyScalar(prototype.zeros, wo), multiplyScalar(prototype.poles, wo),
          prototype.gain * std::pow(wo, degree)};
}

Zpk highpass(const Zpk& prototype, double wo) {
  int degree = relativeDegree(prototype.zeros, prototype.poles);
  Zpk out;
  out.zeros = realDivide(wo, prototype.zeros);
  // Each excess pole brings a zero at s = 0, which blocks low frequencies. The clamp keeps a
  // negative degree from becoming a huge unsigned count.
  out.zeros.insert(out.zeros.end(), static_cast<std::size_t>(std::max(degree, 0)), Complex{});
  out.poles = realDivide(wo, prototype.poles);
  out.gain =
      prototype.gain * (prod(negated(prototype.zeros)) / prod(negated(prototype.poles))).real();
  return out;
}

Zpk bilinearZpk(const Zpk& analog, double sampleRate) {
  int degree = relativeDegree(analog.zeros, analog.poles);
  const double fs2 = 2.0 * sampleRate;
  Zpk out;
  // A root s moves to (fs2 + s) / (fs2 - s), so poles in the left half plane land inside the unit
  // circle.
  out.zeros = divideElements(realPlus(fs2, analog.zeros), realMinus(fs2, analog.zeros));
  // The excess zeros lie at infinite frequency, which maps to z = -1, half the sampling rate.
  out.zeros.insert(out.zeros.end(), static_cast<std::size_t>(std::max(degree, 0)),
                   Complex(-1.0, 0.0));
  out.poles = divideElements(realPlus(fs2, analog.poles), realMinus(fs2, analog.poles));
  out.gain = analog.gain *
             (prod(realMinus(fs2, analog.zeros)) / prod(realMinus(fs2, analog.poles))).real();
  return out;
}

// sampleRate enters only through prewarp; the transform must run at the kNormalisedRate that
// prewarp assumes, or the corner moves. Order 1 at a quarter of sampleRate has its analog pole at
// -4 and gain 4, and becomes a pole at 0, a zero at -1 and gain 0.5, which passes 0 Hz with gain
// 1.
Zpk lowpassZpk(int order, double cutoffHz, double sampleRate) {
  return bilinearZpk(lowpass(buttap(order), prewarp(cutoffHz, sampleRate)), kNormalisedRate);
}

Zpk highpassZpk(int order, double cutoffHz, double sampleRate) {
  return bilinearZpk(highpass(buttap(order), prewarp(cutoffHz, sampleRate)), kNormalisedRate);
}

TransferFunction lowpassFilter(int order, double cutoffHz, double sampleRate) {
  return zpk2tf(lowpassZpk(order, cutoffHz, sampleRate));
}

TransferFunction highpassFilter(int order, double cutoffHz, double sampleRate) {
  return zpk2tf(highpassZpk(order, cutoffHz, sampleRate));
}

TransferFunction zpk2tf(const Zpk& zpk) {
  return {multiplyScalar(poly(zpk.zeros), zpk.gain), poly(zpk.poles)};
}

// Multiplies in one root at a time: 2 and 3 give {1, -2}, then {1, -5, 6}. No roots give {1}.
ComplexVector poly(const ComplexVector& roots) {
  ComplexVector coefficients{Complex(1.0, 0.0)};
  for (const Complex& root : roots) {
    coefficients = convolve(coefficients, {Complex(1.0, 0.0), -root});
  }
  return coefficients;
}

ComplexVector convolve(const ComplexVector& x, const ComplexVector& y) {
  // With both inputs empty, the size computed below would wrap round to the largest unsigned
  // value.
  if (x.empty() || y.empty()) {
    return {};
  }
  ComplexVector out(x.size() + y.size() - 1);
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = 0; j < y.size(); ++j) {
      out[i + j] += x[i] * y[j];
    }
  }
  return out;
}

ComplexVector polyval(const ComplexVector& c, const ComplexVector& x) {
  ComplexVector out(x.size());
  const std::size_t n = c.empty() ? 0 : c.size() - 1;
  for (std::size_t p = 0; p < x.size(); ++p) {
    Complex sum{};
    for (std::size_t k = 0; k <= n && k < c.size(); ++k) {
      Complex power(1.0, 0.0);
      for (std::size_t e = 0; e < n - k; ++e) {
        power *= x[p];
      }
      sum += c[k] * power;
    }
    out[p] = sum;
  }
  return out;
}

// b and a list ascending powers of z^-1 while polyval wants the highest power first, hence the
// reversal.
ComplexVector freqz(const ComplexVector& b, const ComplexVector& a, const ComplexVector& w) {
  ComplexVector zinv = complexArrayExp(multiplyComplex(w, Complex(0.0, -1.0)));
  return divideElements(polyval(reversed(b), zinv), polyval(reversed(a), zinv));
}

std::vector<double> zpkLevelDb(const Zpk& zpk, const ComplexVector& w) {
  std::vector<double> cosW(w.size()), sinW(w.size()), out(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    cosW[i] = std::cos(w[i].real());
    sinW[i] = std::sin(w[i].real());
  }
  zpkLevelDb(zpk, cosW, sinW, out);
  return out;
}

void zpkLevelDb(const Zpk& zpk, std::span<const double> cosW, std::span<const double> sinW,
                std::span<double> out) {
  // Products of squared distances to the roots and one logarithm per point: no polynomial
  // cancellation, so even fourth-order designs at 20 Hz keep full precision.
  std::vector<double> ratio(out.size(), 1.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (const Complex& zero : zpk.zeros) {
      const double re = cosW[i] - zero.real(), im = sinW[i] - zero.imag();
      ratio[i] *= re * re + im * im;
    }
    for (const Complex& pole : zpk.poles) {
      const double re = cosW[i] - pole.real(), im = sinW[i] - pole.imag();
      ratio[i] /= re * re + im * im;
    }
  }
  // The ratio is a squared magnitude and takes 10 * log10, while the gain is an amplitude and
  // takes 20. A zero exactly on an evaluated point gives minus infinity.
  powerDb(ratio, out);
  const double gainDb = 20.0 * std::log10(std::abs(zpk.gain));
  for (double& level : out) {
    level += gainDb;
  }
}

ComplexVector logspace(double startExponent, double stopExponent) {
  ComplexVector out(kGridPoints);
  const double step = (stopExponent - startExponent) / static_cast<double>(kGridPoints - 1);
  for (std::size_t i = 0; i < kGridPoints; ++i) {
    out[i] = Complex(std::pow(10.0, startExponent + step * static_cast<double>(i)), 0.0);
  }
  return out;
}

std::vector<double> db(const ComplexVector& v) {
  std::vector<double> out(v.size());
  std::transform(v.begin(), v.end(), out.begin(),
                 [](const Complex& c) { return 20.0 * std::log10(std::abs(c)); });
  return out;
}

namespace {

// 10 * log10(power) for a positive normal power: power = m * 2^e with m in [1, 2);
// ln m = ln 1.5 + 2 atanh(t), t = (m - 1.5) / (m + 1.5), |t| <= 0.2, so eight odd terms leave an
// error below 1e-12 dB. No branch and the exponent read through a 2^52 bias instead of an integer
// conversion, so a loop over an array of powers runs in vector registers.
inline double normalPowerDb(double power) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(power);
  // For power = 8 the shifted bits are 1026; placed in the low bits of 2^52 they read as 2^52 +
  // 1026, and the subtraction leaves e = 3. A set sign bit would spoil this, so power must be
  // positive.
  const double biased = std::bit_cast<double>((bits >> 52) | 0x4330000000000000ULL);
  const double e = biased - (4503599627370496.0 + 1023.0);  // minus 2^52 and the bias
  // Keeps the mantissa bits under the exponent of 1.0; for 8, m = 1 and t = -0.2.
  const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
  const double t = (m - 1.5) / (m + 1.5);
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t8 = t4 * t4;
  // Estrin's scheme keeps the dependency chain short.
  const double low = (1.0 + t2 * (1.0 / 3)) + t4 * (1.0 / 5 + t2 * (1.0 / 7));
  const double high = (1.0 / 9 + t2 * (1.0 / 11)) + t4 * (1.0 / 13 + t2 * (1.0 / 15));
  const double series = low + t8 * high;
  constexpr double kLn2 = 0.6931471805599453;
  constexpr double kLn1p5 = 0.4054651081081644;
  constexpr double kDbPerNeper = 10.0 / kLn10;
  // For 8 the series term cancels kLn1p5, leaving 3 * ln 2 = 2.079, or 9.03 dB.
  return kDbPerNeper * (e * kLn2 + kLn1p5 + 2.0 * t * series);
}

// NaN fails these comparisons and so is rejected too.
bool isNormalPositive(double x) {
  return x >= std::numeric_limits<double>::min() && x <= std::numeric_limits<double>::max();
}

}  // namespace

double powerDb(double power) {
  // Zero, subnormal, negative, infinite and NaN go to the library.
  return isNormalPositive(power) ? normalPowerDb(power) : 10.0 * std::log10(power);
}

// The first loop runs without a branch and writes meaningless values for inputs that normalPowerDb
// cannot take; the second replaces them from the library. It reads power again, so overwriting
// power in the first loop would break the check.
ORLIVO_WIDE_VECTOR_CLONES
void powerDb(std::span<const double> power, std::span<double> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = normalPowerDb(power[i]);
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!isNormalPositive(power[i])) {
      out[i] = 10.0 * std::log10(power[i]);
    }
  }
}

ComplexVector complexArrayProd(const std::vector<ComplexVector>& vectors) {
  if (vectors.empty()) {
    return {};
  }
  // The first vector fixes the length: a shorter later one turns the tail to 0, and surplus
  // elements are ignored.
  ComplexVector out = vectors.front();
  for (std::size_t k = 1; k < vectors.size(); ++k) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] *= at(vectors[k], i);
    }
  }
  return out;
}

ComplexVector complexArrayExp(const ComplexVector& v) {
  return mapped(v, [](const Complex& c) { return std::exp(c); });
}

ComplexVector multiplyScalar(const ComplexVector& v, double r) {
  return multiplyComplex(v, Complex(r, 0.0));
}

ComplexVector divideScalar(const ComplexVector& v, double r) {
  return mapped(v, [r](const Complex& c) { return c / r; });
}

ComplexVector multiplyComplex(const ComplexVector& v, Complex c) {
  return mapped(v, [c](const Complex& e) { return e * c; });
}

Complex prod(const ComplexVector& v) {
  Complex out(1.0, 0.0);
  for (const Complex& c : v) {
    out *= c;
  }
  return out;
}

// A denominator that is 0, or missing because d is shorter, gives NaN. In bilinearZpk, roots in
// the left half plane avoid this, since the real part of fs2 - s then exceeds fs2.
ComplexVector divideElements(const ComplexVector& n, const ComplexVector& d) {
  ComplexVector out(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    const Complex den = at(d, i);
    out[i] = n[i] * std::conj(den) / (den * std::conj(den)).real();
  }
  return out;
}

ComplexVector realMinus(double r, const ComplexVector& v) {
  return mapped(v, [r](const Complex& c) { return r - c; });
}

ComplexVector realPlus(double r, const ComplexVector& v) {
  return mapped(v, [r](const Complex& c) { return r + c; });
}

ComplexVector realDivide(double r, const ComplexVector& v) {
  return mapped(v, [r](const Complex& c) { return r / c; });
}

}  // namespace orlivo::filters
