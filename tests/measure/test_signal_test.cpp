// The analyser's engine: test signals, and a known filter measured through them.
#include "app/measure/test_signal.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "app/measure/impulse_response.h"
#include "app/measure/log_sweep.h"
#include "app/measure/pink_noise.h"
#include "app/measure/real_fft.h"

namespace orlivo {
namespace {

constexpr double kRate = 48000.0;

// A biquad of the Audio EQ Cookbook at kRate, run sample by sample (direct form I), so the
// engine is checked against a filter it has no part in.
struct Biquad {
  std::array<double, 3> b{};
  // Feedback coefficients. run() does not divide by a[0], so it relies on normalised() having made
  // it 1; levelDb() includes it and works either way.
  std::array<double, 3> a{};

  static Biquad highPass(double hz, double q) {
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    return normalised({(1 + c) / 2, -(1 + c), (1 + c) / 2}, {1 + alpha, -2 * c, 1 - alpha});
  }
  static Biquad lowPass(double hz, double q) {
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    return normalised({(1 - c) / 2, 1 - c, (1 - c) / 2}, {1 + alpha, -2 * c, 1 - alpha});
  }
  static Biquad peak(double hz, double q, double gainDb) {
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    // The exponent divides by 40 because the gain enters twice, multiplied in the numerator and
    // divided in the denominator. At the centre frequency the ratio is gain * gain, so 6 dB gives
    // 1.413 squared, about 1.995.
    const double gain = std::pow(10.0, gainDb / 40.0);
    const double c = std::cos(w);
    return normalised({1 + alpha * gain, -2 * c, 1 - alpha * gain},
                      {1 + alpha / gain, -2 * c, 1 - alpha / gain});
  }
  static Biquad normalised(std::array<double, 3> b, std::array<double, 3> a) {
    // b has to be scaled before a is replaced, since a[0] becomes 1 in the next step.
    for (double& v : b) {
      v /= a[0];
    }
    a = {1.0, a[1] / a[0], a[2] / a[0]};
    return {b, a};
  }

  std::vector<double> run(const std::vector<double>& x) const {
    std::vector<double> y(x.size());
    // The filter starts at rest, and the output is as long as the input, so any ringing past the
    // end is cut off.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      y[i] = b[0] * x[i] + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
      // The older sample is moved first; the other way round would overwrite x1 before it is
      // saved.
      x2 = x1;
      x1 = x[i];
      y2 = y1;
      y1 = y[i];
    }
    return y;
  }
  double levelDb(double hz) const {
    // One sample of delay at this frequency. Putting it into the transfer function gives the exact
    // steady-state response, independent of run().
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / kRate);
    const std::complex<double> h =
        (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
  }
};

// A loudspeaker-like chain: a 2nd-order high pass at 60 Hz, a 6 dB peak at 1 kHz, an 8 dB dip at
// 250 Hz and a low pass at 12 kHz; then a delay of 240 samples (5 ms).
const std::vector<Biquad>& knownChain() {
  static const std::vector<Biquad> chain = {
      Biquad::highPass(60.0, 0.707), Biquad::peak(1000.0, 1.4, 6.0), Biquad::peak(250.0, 2.0, -8.0),
      Biquad::lowPass(12000.0, 0.707)};
  return chain;
}
constexpr std::size_t kDelaySamples = 240;

std::vector<double> throughKnownChain(const std::vector<double>& played) {
  std::vector<double> y(played.size(), 0.0);
  // Shifts by dropping the last 240 samples so the recording keeps its length. The signal must
  // hold at least that many samples.
  std::copy(played.begin(), played.end() - kDelaySamples, y.begin() + kDelaySamples);
  for (const Biquad& biquad : knownChain()) {
    y = biquad.run(y);
  }
  return y;
}

GridCurve knownChainOnGrid() {
  GridCurve curve = GridCurve::flat(0.0);
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    double level = 0.0;
    for (const Biquad& biquad : knownChain()) {
      // Filters in series multiply their gains, so their decibels add. The delay changes only
      // phase and is left out.
      level += biquad.levelDb(GridCurve::frequencyHz(i));
    }
    curve.setLevelDb(i, level);
  }
  return curve;
}

struct SignalCase {
  SignalKind kind;
  double seconds;
};

class KnownFilter : public ::testing::TestWithParam<SignalCase> {};

TEST_P(KnownFilter, MeasuresWithinHalfADecibelOfTheExactResponse) {
  const TestSignal signal(GetParam().kind, GetParam().seconds, kRate);
  const GridCurve measured = signal.analyse(throughKnownChain(signal.played()));
  // Both curves get the same smoothing, so the blurring of peaks and dips does not count as a
  // measuring error.
  const GridCurve smoothMeasured = measured.smoothed(Smoothing::kSixth);
  const GridCurve smoothExact = knownChainOnGrid().smoothed(Smoothing::kSixth);
  double worst = 0.0;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    // Only 50 Hz to 16 kHz is held to the half decibel; the skipped points may even be absent.
    if (f < 50.0 || f > 16000.0) {
      continue;
    }
    ASSERT_TRUE(measured.present(i)) << f;
    worst = std::max(worst, std::abs(smoothMeasured.levelDb(i) - smoothExact.levelDb(i)));
    EXPECT_NEAR(smoothMeasured.levelDb(i), smoothExact.levelDb(i), 0.5) << f << " Hz";
  }
  // Written to the test report, so a drift towards the limit is visible while the test still
  // passes.
  RecordProperty("worst_db", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(Signals, KnownFilter,
                         ::testing::Values(SignalCase{SignalKind::kSweep, 1.0},
                                           SignalCase{SignalKind::kPinkNoise, 2.0}),
                         [](const auto& info) {
                           return info.param.kind == SignalKind::kSweep ? "Sweep" : "PinkNoise";
                         });

TEST(TestSignal, TheSweepsImpulsePeaksAtTheDelay) {
  const TestSignal signal(SignalKind::kSweep, 0.5, kRate);
  std::vector<double> recorded(signal.played().size(), 0.0);
  // 480 samples are 10 ms at 48 kHz. The copy leaves out the sweep's last 480 samples to keep both
  // signals equally long.
  std::copy(signal.played().begin(), signal.played().end() - 480, recorded.begin() + 480);
  const ImpulseResponse response = deconvolve(signal.played(), recorded, kRate);
  EXPECT_EQ(response.latencySamples(), 480U);
  // A pure delay is flat: 0 dB over the sweep's range.
  const GridCurve curve = signal.analyse(recorded);
  for (int i = 0; i < GridCurve::kPointCount; i += 64) {
    EXPECT_NEAR(curve.levelDb(i), 0.0, 0.05) << GridCurve::frequencyHz(i);
  }
}

// With no energy in the played signal there is nothing to divide by, so the outcome must be empty
// rather than NaN or infinite levels.
TEST(TestSignal, NothingPlayedMeasuresNothing) {
  const std::vector<double> silence(4800, 0.0);
  const ImpulseResponse response = deconvolve(silence, silence, kRate);
  EXPECT_TRUE(response.impulse.empty());
  EXPECT_TRUE(response.spectrum.onGrid().empty());
}

TEST(TestSignal, PinkNoiseIsBoundedDeterministicAndFallsThreeDecibelsPerOctave) {
  const std::vector<double> noise = PinkNoise::generate(1.0, kRate, 7);
  ASSERT_EQ(noise.size(), 48000U);
  // The small allowance covers rounding only; the limit itself is meant to hold.
  EXPECT_LE(crestFactor(noise), PinkNoise::kCrestFactor + 1e-9);
  EXPECT_GT(crestFactor(noise), 3.0);
  // The same last argument must give the same samples bit for bit, and another value different
  // ones.
  EXPECT_EQ(noise, PinkNoise::generate(1.0, kRate, 7));
  EXPECT_NE(noise, PinkNoise::generate(1.0, kRate, 8));
  // Equal power in every octave: 125..250 Hz against 4..8 kHz.
  const std::size_t n = RealFft::sizeFor(noise.size());
  const ComplexBins bins = RealFft::forward(noise, n);
  const auto octavePower = [&](double fromHz) {
    double power = 0.0;
    for (std::size_t k = 0; k < bins.size(); ++k) {
      // Bin k stands for k * kRate / n Hz. n is the transform length and can differ from the
      // number of noise samples.
      const double f = static_cast<double>(k) * kRate / static_cast<double>(n);
      // The upper edge is excluded, so a bin on the boundary between octaves belongs to one of
      // them.
      power += f >= fromHz && f < 2.0 * fromHz ? std::norm(bins[k]) : 0.0;
    }
    return 10.0 * std::log10(power);
  };
  // The upper octave is 32 times as wide in Hz, and its power per Hz is lower by the same factor.
  // One decibel of slack allows for the randomness of the noise.
  EXPECT_NEAR(octavePower(125.0), octavePower(4000.0), 1.0);
}

TEST(TestSignal, TheSweepCoversItsRangeAndFadesAtBothEnds) {
  const LogSweep sweep = LogSweep::covering(2.0, 44100.0);
  // 0.47 * 44100 = 20727 Hz, above the audible limit and still below half the sample rate.
  EXPECT_DOUBLE_EQ(sweep.endHz, 0.47 * 44100.0);
  EXPECT_NEAR(sweep.frequencyAt(0.0), 10.0, 1e-9);
  EXPECT_NEAR(sweep.frequencyAt(2.0), sweep.endHz, 1e-6);
  // Half way in time is half way in octaves.
  EXPECT_NEAR(sweep.frequencyAt(1.0), std::sqrt(10.0 * sweep.endHz), 1e-6);
  const std::vector<double> samples = sweep.samples();
  ASSERT_EQ(samples.size(), 88200U);
  // The fade starts from exact silence; at the far end rounding may leave a trace, hence the
  // tolerance below.
  EXPECT_EQ(samples.front(), 0.0);
  EXPECT_NEAR(samples.back(), 0.0, 1e-12);
  double peak = 0.0;
  for (double s : samples) {
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_NEAR(peak, LogSweep::kAmplitude, 1e-3);
}

}  // namespace
}  // namespace orlivo
