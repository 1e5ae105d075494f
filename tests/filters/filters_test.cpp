/*
 * Checks the filter maths by reading levels in dB at single frequencies and comparing them with
 * values known from theory. Filters come in two forms, roots with a gain (Zpk) and polynomials
 * (TransferFunction), and the two levelAt overloads let a test read either form the same way. The
 * Butterworth tests go from the analog prototype to the digital designs and compare both forms;
 * the rest pin the peak filter, the bilinear step and the vector helpers to numbers worked out by
 * hand. The cases share no mutable state, so their order does not matter.
 */
#include "app/filters/filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

namespace orlivo::filters {
namespace {

// Converts hertz to radians per sample, so half of kSampleRate becomes pi, the Nyquist point.
double angular(double frequencyHz) { return 2.0 * std::numbers::pi * frequencyHz / kSampleRate; }

// Uses a grid of one point and takes its only result. The angular frequency goes in the real part;
// a zero imaginary part keeps the point on the unit circle.
double levelAt(const Zpk& zpk, double frequencyHz) {
  return zpkLevelDb(zpk, ComplexVector{Complex(angular(frequencyHz), 0.0)})[0];
}

// Takes the polynomial route: freqz gives the complex response of b over a, and db turns its
// magnitude into a level.
double levelAt(const TransferFunction& tf, double frequencyHz) {
  return db(freqz(tf.b, tf.a, ComplexVector{Complex(angular(frequencyHz), 0.0)}))[0];
}

// About -3.0103 dB. A rounded -3 would miss the 1e-9 tolerance used below.
const double kHalfPowerDb = -10.0 * std::log10(2.0);

struct OctaveCase {
  int order;
  // The analog formula -10 log10(1 + 4^order) gives -6.99, -12.30, -18.13 and -24.10. The digital
  // filter, with its zeros at Nyquist, falls up to 0.01 dB further, and the 0.005 tolerance is
  // tight enough to tell the two apart.
  double octaveBeyondDb;  // low pass at 1000 Hz, read at 2000 Hz
};

class ButterworthOrder : public ::testing::TestWithParam<OctaveCase> {};

TEST_P(ButterworthOrder, HalfPowerAtEveryCutoffAndSteeperOneOctaveBeyond) {
  const OctaveCase c = GetParam();
  for (double cutoff : {20.0, 80.0, 1000.0, 12500.0, 20000.0}) {
    SCOPED_TRACE(cutoff);
    // At 20000 Hz the bilinear transform bends the frequency axis noticeably, so a bilinear design
    // meets 1e-9 here only if its cutoff is prewarped.
    EXPECT_NEAR(levelAt(lowpassZpk(c.order, cutoff), cutoff), kHalfPowerDb, 1e-9);
    EXPECT_NEAR(levelAt(highpassZpk(c.order, cutoff), cutoff), kHalfPowerDb, 1e-9);
  }
  EXPECT_NEAR(levelAt(lowpassZpk(c.order, 1000.0), 2000.0), c.octaveBeyondDb, 0.005);
  // Deep in the passband both designs are flat.
  EXPECT_NEAR(levelAt(lowpassZpk(c.order, 1000.0), 20.0), 0.0, 0.01);
  EXPECT_NEAR(levelAt(highpassZpk(c.order, 1000.0), 20000.0), 0.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Orders1To4, ButterworthOrder,
                         ::testing::Values(OctaveCase{1, -6.99}, OctaveCase{2, -12.31},
                                           OctaveCase{3, -18.14}, OctaveCase{4, -24.11}));

TEST(Butterworth, OrderZeroOrLessIsFlat) {
  for (int order : {0, -1}) {
    // An order without poles must still give a usable filter: empty root lists with unit gain read
    // as 0 dB. The high pass is checked through its polynomial form, so both forms cover this
    // case.
    Zpk zpk = lowpassZpk(order, 1000.0);
    EXPECT_TRUE(zpk.poles.empty());
    EXPECT_NEAR(levelAt(zpk, 1000.0), 0.0, 1e-12);
    EXPECT_NEAR(levelAt(highpassFilter(order, 1000.0), 50.0), 0.0, 1e-12);
  }
}

TEST(Butterworth, PrototypePolesLieOnTheLeftUnitHalfCircleInOrder) {
  Zpk zpk = buttap(3);
  ASSERT_EQ(zpk.poles.size(), 3u);
  EXPECT_TRUE(zpk.zeros.empty());
  EXPECT_EQ(zpk.gain, 1.0);
  // For order 3 the poles are -0.5+0.866i, -1 and -0.5-0.866i. The comparison goes index by index,
  // so the same poles in another order fail.
  const Complex expected[] = {-std::exp(Complex(0, -std::numbers::pi / 3)), Complex(-1, 0),
                              -std::exp(Complex(0, std::numbers::pi / 3))};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(std::abs(zpk.poles[i] - expected[i]), 0.0, 1e-15) << i;
  }
}

TEST(Butterworth, HighPassGetsZerosAtDcAndLowPassAtNyquist) {
  Zpk low = lowpassZpk(3, 500.0);
  Zpk high = highpassZpk(3, 500.0);
  ASSERT_EQ(low.zeros.size(), 3u);
  ASSERT_EQ(high.zeros.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // On the unit circle z = -1 is Nyquist and z = 1 is DC. The zeros are compared exactly, so
    // they have to be set to these values and not come out of rounded arithmetic.
    EXPECT_EQ(low.zeros[i], Complex(-1, 0));
    EXPECT_EQ(high.zeros[i], Complex(1, 0));
    EXPECT_LT(std::abs(low.poles[i]), 1.0);  // stable
  }
}

TEST(Butterworth, PolynomialPathAgreesWhereItIsWellConditioned) {
  // At a mid-band corner b/a and the roots give the same level; the roots stay exact where the
  // polynomial form rounds (fourth order, low corner).
  for (double f : {100.0, 1000.0, 5000.0, 19000.0}) {
    EXPECT_NEAR(levelAt(lowpassFilter(2, 2000.0), f), levelAt(lowpassZpk(2, 2000.0), f), 1e-9);
    EXPECT_NEAR(levelAt(highpassFilter(2, 2000.0), f), levelAt(highpassZpk(2, 2000.0), f), 1e-9);
  }
}

TEST(PeekFilter, CentreEqualsGainAndFarAwayIsFlat) {
  for (double gain : {-12.0, -3.25, 6.0, 15.0}) {
    for (double q : {0.5, 7.0, 25.5}) {
      TransferFunction tf = peekFilter(1000.0, q, gain);
      // At the centre the level has to equal the gain whatever q is; q changes only the width of
      // the peak.
      EXPECT_NEAR(levelAt(tf, 1000.0), gain, 1e-9) << gain << " " << q;
      // The cookbook's cut is the exact inverse of its boost at every frequency, which holds
      // only when all five coefficients are right and normalised by the same a0.
      for (double f : {150.0, 700.0, 1400.0, 9000.0}) {
        EXPECT_NEAR(levelAt(tf, f) + levelAt(peekFilter(1000.0, q, -gain), f), 0.0, 1e-9)
            << gain << " " << q << " " << f;
      }
    }
    EXPECT_NEAR(levelAt(peekFilter(1000.0, 7.0, gain), 20.0), 0.0, 0.01);
    EXPECT_NEAR(levelAt(peekFilter(1000.0, 7.0, gain), 20000.0), 0.0, 0.01);
  }
}

TEST(Polynomials, PolyConvolveAndPolyval) {
  // Roots 1 and 2 give (z - 1)(z - 2) = z^2 - 3z + 2, stored with the highest power first. No
  // roots give the constant 1, the empty product.
  ComplexVector c = poly({Complex(1, 0), Complex(2, 0)});
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0], Complex(1, 0));
  EXPECT_EQ(c[1], Complex(-3, 0));
  EXPECT_EQ(c[2], Complex(2, 0));
  EXPECT_EQ(poly({}), ComplexVector{Complex(1, 0)});

  // Full convolution: lengths 3 and 2 give 3 + 2 - 1 = 4 terms. The second is 1*1 + 2*i = 1 + 2i.
  // An empty operand gives an empty result.
  ComplexVector full =
      convolve({Complex(1, 0), Complex(2, 0), Complex(3, 0)}, {Complex(0, 1), Complex(1, 0)});
  ComplexVector expected{Complex(0, 1), Complex(1, 2), Complex(2, 3), Complex(3, 0)};
  EXPECT_EQ(full, expected);
  EXPECT_TRUE(convolve({}, {Complex(1, 0)}).empty());

  ComplexVector values = polyval(c, {Complex(0, 0), Complex(3, 0), Complex(0, 1)});
  EXPECT_EQ(values[0], Complex(2, 0));
  EXPECT_EQ(values[1], Complex(2, 0));
  EXPECT_EQ(values[2], Complex(1, -3));  // i^2 - 3i + 2
}

TEST(Freqz, MatchesTheTransferFunctionOnTheUnitCircle) {
  // H(z) = (1 + z^-1) / 2: |H| = cos(w/2), zero at Nyquist.
  ComplexVector w{Complex(0, 0), Complex(std::numbers::pi / 2, 0)};
  // The coefficients belong to rising powers of z^-1. At w = pi/2, z^-1 is -i, so H = (1 - i) / 2.
  ComplexVector h = freqz({Complex(0.5, 0), Complex(0.5, 0)}, {Complex(1, 0)}, w);
  EXPECT_NEAR(std::abs(h[0] - Complex(1, 0)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(h[1] - Complex(0.5, -0.5)), 0.0, 1e-15);
}

TEST(ElementWise, HelpersAndEmptyProducts) {
  ComplexVector v{Complex(1, 1), Complex(2, -1)};
  EXPECT_EQ(prod({}), Complex(1, 0));
  // (1 + i)(2 - i) = 2 - i + 2i + 1 = 3 + i.
  EXPECT_EQ(prod(v), Complex(3, 1));
  EXPECT_EQ(realMinus(4, v)[1], Complex(2, 1));
  EXPECT_EQ(realPlus(4, v)[0], Complex(5, 1));
  EXPECT_NEAR(std::abs(realDivide(2, v)[0] - Complex(1, -1)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(divideElements(v, v)[1] - Complex(1, 0)), 0.0, 1e-15);
  EXPECT_EQ(divideScalar(v, 2)[1], Complex(1, -0.5));
  EXPECT_EQ(multiplyComplex(v, Complex(0, 1))[0], Complex(-1, 1));
  // The vectors are multiplied position by position: (1 + i)(1 + i) * 2 = 4i. The shorter {2} does
  // not cut the result short; position 1 still exists and becomes 0.
  EXPECT_EQ(complexArrayProd({v, v, {Complex(2, 0)}})[0], Complex(0, 4));
  EXPECT_EQ(complexArrayProd({v, {Complex(2, 0)}})[1], Complex(0, 0));  // missing reads as 0
  EXPECT_NEAR(std::abs(complexArrayExp({Complex(0, std::numbers::pi)})[0] + 1.0), 0.0, 1e-15);
  // db works on magnitude, so 10i counts as 10 and gives 20 log10(10) = 20 dB.
  EXPECT_NEAR(db({Complex(0, 10), Complex(0.5, 0)})[0], 20.0, 1e-12);
}

TEST(BilinearTransform, MapsRootsWithTheGivenSamplingFrequency) {
  // z = (2 fs + s) / (2 fs - s): an analog pole at s = -1 lands at 1/3 for fs = 1 and at 3/5 for
  // fs = 2; the relative degree adds zeros at Nyquist and the gain keeps the level at DC.
  const Zpk analog{{}, {Complex(-1, 0)}, 1.0};
  for (auto [fs, pole, gain] : {std::tuple{1.0, 1.0 / 3, 1.0 / 3}, std::tuple{2.0, 0.6, 0.2}}) {
    Zpk digital = bilinearZpk(analog, fs);
    ASSERT_EQ(digital.poles.size(), 1u);
    ASSERT_EQ(digital.zeros.size(), 1u);
    EXPECT_NEAR(std::abs(digital.poles[0] - Complex(pole, 0)), 0.0, 1e-15) << fs;
    EXPECT_EQ(digital.zeros[0], Complex(-1, 0));
    // With the zero at -1, the DC level is gain * 2 / (1 - pole). For fs = 1 that is (1/3) * 2 /
    // (2/3) = 1, and for fs = 2 it is 0.2 * 2 / 0.4 = 1, the same as the analog filter.
    EXPECT_NEAR(digital.gain, gain, 1e-15) << fs;
  }
}

TEST(PowerDb, AgreesWithTheLibraryLogarithmEverywhere) {
  std::vector<double> powers;
  // Steps by 1.37, which is not a power of two, so the roughly 4400 values vary in mantissa as
  // well as exponent. The values added after it sit at and around 1, where the logarithm passes
  // through zero and relative error is hardest to keep small.
  for (double p = 1e-300; p < 1e300; p *= 1.37) {
    powers.push_back(p);
  }
  for (double p : {0.5, 1.0, 1.5, 2.0, std::sqrt(2.0), 0.999999999, 1.000000001}) {
    powers.push_back(p);
  }
  std::vector<double> batch(powers.size());
  powerDb(powers, batch);
  for (std::size_t i = 0; i < powers.size(); ++i) {
    const double expected = 10.0 * std::log10(powers[i]);
    // Near 3000 dB the relative part adds 3e-12, which leaves room for the coarser spacing of
    // doubles there.
    const double tolerance = 1e-12 + 1e-15 * std::abs(expected);  // rounding of huge levels
    ASSERT_NEAR(powerDb(powers[i]), expected, tolerance) << powers[i];
    ASSERT_NEAR(batch[i], expected, tolerance) << powers[i];
  }
  // What the series cannot take goes to the library: -inf, NaN, subnormals.
  std::vector<double> odd{0.0, -1.0, 4e-320, std::numeric_limits<double>::infinity()};
  // The output needs the same length as the input, since results are matched by index.
  std::vector<double> out(odd.size());
  powerDb(odd, out);
  EXPECT_TRUE(std::isinf(out[0]) && out[0] < 0);
  EXPECT_TRUE(std::isnan(out[1]));
  EXPECT_NEAR(out[2], 10.0 * std::log10(4e-320), 1e-9);
  EXPECT_TRUE(std::isinf(out[3]) && out[3] > 0);
  EXPECT_TRUE(std::isinf(powerDb(0.0)));
}

TEST(Logspace, ThousandTwentyFourPointsBetweenThePowers) {
  // The arguments are exponents of ten: 1 and 3 mean 10 to 1000.
  ComplexVector g = logspace(1.0, 3.0);
  ASSERT_EQ(g.size(), 1024u);
  EXPECT_NEAR(g.front().real(), 10.0, 1e-12);
  EXPECT_NEAR(g.back().real(), 1000.0, 1e-9);
  EXPECT_EQ(g[512].imag(), 0.0);
  // Even logarithmic spacing means a constant ratio between neighbours, here 10^(2/1023), about
  // 1.0045, at both ends of the grid.
  EXPECT_NEAR(g[1].real() / g[0].real(), g[1023].real() / g[1022].real(), 1e-12);
}

}  // namespace
}  // namespace orlivo::filters
