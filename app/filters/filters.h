#pragma once

#include <complex>
#include <span>
#include <vector>

namespace orlivo::filters {

// Every design and response of this module uses this fixed sample rate (Hz).
inline constexpr double kSampleRate = 176400.0;

using Complex = std::complex<double>;
// A growable sequence of complex numbers; routines read a missing element as 0.
using ComplexVector = std::vector<Complex>;

// A filter in zero-pole-gain form (analog: roots in s; digital: roots in z).
struct Zpk {
  ComplexVector zeros;
  ComplexVector poles;
  double gain = 1.0;
};

// A transfer function: coefficients of numerator b and denominator a, highest power first
// (for a digital filter, coefficients of z^0, z^-1, ... as freqz reads them).
struct TransferFunction {
  ComplexVector b;
  ComplexVector a;
};

// Peaking-EQ biquad of the Audio EQ Cookbook: centre frequencyHz, quality q (> 0), gainDb.
TransferFunction peekFilter(double frequencyHz, double q, double gainDb);

// Digital Butterworth of `order` (<= 0: flat) with its -3 dB point at cutoffHz, in zpk form.
Zpk lowpassZpk(int order, double cutoffHz, double sampleRate = kSampleRate);
Zpk highpassZpk(int order, double cutoffHz, double sampleRate = kSampleRate);
// The same designs as polynomials (zpk2tf of the zpk forms).
TransferFunction lowpassFilter(int order, double cutoffHz, double sampleRate = kSampleRate);
TransferFunction highpassFilter(int order, double cutoffHz, double sampleRate = kSampleRate);

// Analog Butterworth prototype of `order`: no zeros, poles on the left unit half circle, gain 1.
Zpk buttap(int order);
// Analog low-pass to low-pass with cut-off wo (rad/s).
Zpk lowpass(const Zpk& prototype, double wo);
// Analog low-pass to high-pass with cut-off wo (rad/s).
Zpk highpass(const Zpk& prototype, double wo);
// Bilinear transform s = 2 fs (z - 1) / (z + 1) at sampling frequency fs = sampleRate. The design
// routines pre-warp their corners for the normalised rate kNormalisedRate and transform at it.
inline constexpr double kNormalisedRate = 2.0;
Zpk bilinearZpk(const Zpk& analog, double sampleRate);
// Number of poles minus number of zeros.
int relativeDegree(const ComplexVector& zeros, const ComplexVector& poles);
// b = gain * poly(zeros), a = poly(poles).
TransferFunction zpk2tf(const Zpk& zpk);

// Coefficients (highest power first) of the monic polynomial with these roots.
ComplexVector poly(const ComplexVector& roots);
// Full linear convolution, len(x) + len(y) - 1 elements (empty when either is empty).
ComplexVector convolve(const ComplexVector& x, const ComplexVector& y);
// The polynomial c (highest power first) at every point of x.
ComplexVector polyval(const ComplexVector& c, const ComplexVector& x);
// Response b(e^-jw) / a(e^-jw) at every angular frequency w (rad/sample, real parts used).
ComplexVector freqz(const ComplexVector& b, const ComplexVector& a, const ComplexVector& w);

// Level in dB of a digital zpk filter at angular frequencies w (rad/sample), evaluated from its
// roots: far more accurate than the polynomial path for high orders at low corners.
std::vector<double> zpkLevelDb(const Zpk& zpk, const ComplexVector& w);
// The same, for points given by cos w and sin w (equally long spans); writes out[i].
void zpkLevelDb(const Zpk& zpk, std::span<const double> cosW, std::span<const double> sinW,
                std::span<double> out);

// 1024 points 10^e, e evenly spaced from startExponent to stopExponent (zero imaginary part).
ComplexVector logspace(double startExponent, double stopExponent);
// 20 * log10 |v[i]| for every element.
std::vector<double> db(const ComplexVector& v);
// 10 * log10(power): the level in dB of a power ratio, within 1e-12 dB (plus rounding of levels
// beyond +-1000 dB) of the library logarithm, and several times faster (one division, a series).
double powerDb(double power);
// powerDb of every element of power into out (equally long; the two may not overlap).
void powerDb(std::span<const double> power, std::span<double> out);

// Element-wise product of equally long vectors (empty list: empty vector).
ComplexVector complexArrayProd(const std::vector<ComplexVector>& vectors);
// Element-wise complex exponential.
ComplexVector complexArrayExp(const ComplexVector& v);

ComplexVector multiplyScalar(const ComplexVector& v, double r);
ComplexVector divideScalar(const ComplexVector& v, double r);
ComplexVector multiplyComplex(const ComplexVector& v, Complex c);
// Product of all elements; 1 for an empty vector.
Complex prod(const ComplexVector& v);
// Element-wise n / d, computed as n * conj(d) / Re(d * conj(d)).
ComplexVector divideElements(const ComplexVector& n, const ComplexVector& d);
// r - v[i], r + v[i] and r / v[i] for every element.
ComplexVector realMinus(double r, const ComplexVector& v);
ComplexVector realPlus(double r, const ComplexVector& v);
ComplexVector realDivide(double r, const ComplexVector& v);

}  // namespace orlivo::filters
