// The virtual cabin measured through the analyser's engine, as the tool and the page measure it.
#include "app/cabin/virtual_cabin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "app/cabin/tuning_response.h"
#include "app/filters/response_state.h"
#include "app/measure/impulse_response.h"
#include "app/measure/test_signal.h"

namespace orlivo {
namespace {

constexpr double kRate = 48000.0;

// A door woofer at 1 m: 85 dB, a second-order roll-off below 45 Hz, a 4 dB bump at 300 Hz and a
// 3 dB dip at 3 kHz, 10 Hz .. 24 kHz in 1/24 octave steps.
std::vector<MeasuredPoint> wooferAtOneMetre() {
  std::vector<MeasuredPoint> points;
  for (double f = 10.0; f <= 24000.0; f *= std::exp2(1.0 / 24.0)) {
    const double r = f / 45.0;
    const double rollOff = 10.0 * std::log10(std::pow(r, 4) / (1.0 + std::pow(r, 4)));
    const double bump = 4.0 * std::exp(-std::pow(std::log2(f / 300.0) / 0.5, 2));
    const double dip = -3.0 * std::exp(-std::pow(std::log2(f / 3000.0) / 0.4, 2));
    points.push_back({f, 85.0 + rollOff + bump + dip});
  }
  return points;
}

std::vector<MeasuredPoint> flatAtOneMetre() { return {{10.0, 0.0}, {24000.0, 0.0}}; }

GridCurve measure(const VirtualCabin& cabin, const Tuning& tuning, SignalKind kind,
                  double seconds = 0.5) {
  const TestSignal signal(kind, seconds, kRate);
  return signal.analyse(cabin.record(tuning, "driver", {}, signal.played(), kRate));
}

void expectWithin(const GridCurve& measured, const GridCurve& expected, double toleranceDb) {
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    if (f >= 50.0 && f <= 16000.0) {
      ASSERT_TRUE(measured.present(i)) << f;
      EXPECT_NEAR(measured.levelDb(i), expected.levelDb(i), toleranceDb) << f << " Hz";
    }
  }
}

class FlatTuning : public ::testing::TestWithParam<SignalKind> {};

TEST_P(FlatTuning, MeasuresTheSpeakerLessItsDistanceLoss) {
  // Output 0 of the factory tuning: fed at 100 % by high-level input 0, no filter, 0 dB.
  const VirtualCabin cabin(Cabin{{{0, wooferAtOneMetre(), {{"driver", 200.0}}}}, {}});
  const GridCurve measured = measure(cabin, Tuning{}, GetParam(), 1.0);
  const GridCurve expected =
      GridCurve::resampled(wooferAtOneMetre()).shifted(-20.0 * std::log10(2.0));
  expectWithin(measured.smoothed(Smoothing::kSixth), expected.smoothed(Smoothing::kSixth), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Signals, FlatTuning,
                         ::testing::Values(SignalKind::kSweep, SignalKind::kPinkNoise),
                         [](const auto& info) {
                           return info.param == SignalKind::kSweep ? "Sweep" : "PinkNoise";
                         });

TEST(VirtualCabin, PlaysTheEqualizerAndCrossoverTheChartDraws) {
  Tuning tuning;
  tuning.mode.eqBands[0][19] = {1, 600, 1000, 20};   // +6 dB at 1 kHz, Q 2
  tuning.mode.eqBands[0][7] = {1, -450, 80, 40};     // -4.5 dB at 80 Hz, Q 4
  tuning.mode.crossOvers[0] = {60, -24, 8000, -12};  // 4th-order high pass, 2nd-order low pass
  tuning.mode.outputVolumes[0] = -250;
  tuning.mode.masterVolume = -1;
  const VirtualCabin cabin(Cabin{{{0, flatAtOneMetre(), {{"driver", 100.0}}}}, {}});
  ResponseState chart;
  chart.initFilters(tuning.mode, 0);
  GridCurve drawn = GridCurve::flat(0.0);
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    drawn.setLevelDb(i, chart.freqGainPairs()[static_cast<std::size_t>(i)].levelDb - 3.5);
  }
  expectWithin(measure(cabin, tuning, SignalKind::kSweep), drawn, 0.1);
}

// Two outputs on two flat speakers; what each path does to the sound at the seat.
struct PathCase {
  const char* name;
  std::array<int, 2> delaySteps;  // 0.02 ms
  std::array<bool, 2> inverted;
  std::array<int, 2> levelCentiDb;
  std::array<bool, 2> muted;
  std::array<double, 2> distanceCm;
};

// The level at the seat the physics gives: each path's gain over its distance, delayed by its
// delay and its flight at 34.3 cm per ms.
double expectedDb(const PathCase& c, double frequencyHz) {
  std::complex<double> sum = 0.0;
  for (std::size_t o = 0; o < 2; ++o) {
    if (c.muted[o]) {
      continue;
    }
    const double seconds = c.delaySteps[o] * 0.02e-3 + c.distanceCm[o] / 34.3e3;
    const double gain = std::pow(10.0, c.levelCentiDb[o] / 2000.0) * 100.0 / c.distanceCm[o] *
                        (c.inverted[o] ? -1 : 1);
    sum += std::polar(gain, -2.0 * std::numbers::pi * frequencyHz * seconds);
  }
  return 20.0 * std::log10(std::abs(sum));
}

class SummedPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(SummedPaths, ShowDelayPolarityLevelAndDistanceAtTheExpectedFrequencies) {
  const PathCase& c = GetParam();
  Cabin description;
  for (int o = 0; o < 2; ++o) {
    description.speakers.push_back({o, flatAtOneMetre(), {{"driver", c.distanceCm[o]}}});
  }
  Tuning tuning;
  for (std::size_t o = 0; o < 2; ++o) {
    tuning.mode.delays[o] = c.delaySteps[o];
    tuning.mode.phases[o] = c.inverted[o] ? 1 : 0;
    tuning.mode.outputVolumes[o] = c.levelCentiDb[o];
    tuning.mutes[o] = c.muted[o] ? 1 : 0;
  }
  const GridCurve measured = measure(VirtualCabin(description), tuning, SignalKind::kSweep);
  for (double f : {250.0, 500.0, 750.0, 1000.0, 1500.0, 2000.0}) {
    const int i = GridCurve::nearestPoint(f);
    const double expected = expectedDb(c, GridCurve::frequencyHz(i));
    if (expected > -20.0) {
      EXPECT_NEAR(measured.levelDb(i), expected, 0.5) << f << " Hz";
    } else {
      EXPECT_LT(measured.levelDb(i), -20.0) << f << " Hz: a cancellation";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummedPaths,
    ::testing::Values(
        // 1 ms apart: notches at 500 and 1500 Hz, +6 dB at 1 and 2 kHz.
        PathCase{"OneDelayed", {0, 50}, {false, false}, {0, 0}, {false, false}, {100, 100}},
        // Inverted as well: the notches move to 1 and 2 kHz, the peaks to 500 and 1500 Hz.
        PathCase{"DelayedAndInverted", {0, 50}, {false, true}, {0, 0}, {false, false}, {100, 100}},
        // 34.3 cm further is 1 ms later and 2.6 dB quieter: shallower notches at 500 Hz...
        PathCase{"FartherAway", {0, 0}, {false, false}, {0, 0}, {false, false}, {100, 134.3}},
        // ...which delaying the nearer one by 1 ms aligns: the sum is flat.
        PathCase{"Aligned", {50, 0}, {false, false}, {0, 0}, {false, false}, {100, 134.3}},
        // Levels add on the path; a muted output plays nothing.
        PathCase{"Levels", {0, 50}, {false, false}, {-600, 300}, {false, false}, {100, 100}},
        PathCase{"OneMuted", {0, 50}, {false, false}, {0, 0}, {false, true}, {100, 100}}),
    [](const auto& info) { return info.param.name; });

TEST(VirtualCabin, SoundTakesAMillisecondFor34Point3Centimetres) {
  const VirtualCabin cabin(Cabin{{{0, flatAtOneMetre(), {{"driver", 343.0}}}}, {}});
  Tuning tuning;
  tuning.mode.delays[0] = 100;  // 2 ms
  const TestSignal signal(SignalKind::kSweep, 0.5, kRate);
  const std::vector<double> recorded = cabin.record(tuning, "driver", {}, signal.played(), kRate);
  // 10 ms of flight and 2 ms of delay at 48 kHz; 10 log10 of 3.43^2 lower.
  const ImpulseResponse response = deconvolve(signal.played(), recorded, kRate);
  EXPECT_EQ(response.latencySamples(), 576U);
  EXPECT_NEAR(signal.analyse(recorded).levelDb(GridCurve::nearestPoint(1000.0)),
              -20.0 * std::log10(3.43), 0.05);
}

TEST(VirtualCabin, ASeatItDoesNotHaveHearsNothing) {
  const VirtualCabin cabin(Cabin{{{0, flatAtOneMetre(), {{"driver", 100.0}}}}, {}});
  EXPECT_FALSE(cabin.hasSeat("rear"));
  const std::vector<double> played(4800, 0.5);
  EXPECT_EQ(cabin.record(Tuning{}, "rear", {}, played, kRate), std::vector<double>(4800, 0.0));
  EXPECT_NE(cabin.record(Tuning{}, "driver", {}, played, kRate), std::vector<double>(4800, 0.0));
}

TEST(RoutedGain, SumsTheSourcesInputsWithTheirPolarity) {
  Tuning tuning;  // factory routing: output 0 from high-level input 0, output 8 from input 4
  EXPECT_DOUBLE_EQ(routedGain(tuning, 0), 1.0);
  tuning.mode.highLevelRoutes[1][0] = 50;
  tuning.mode.highLevelInputs[1].phase = 1;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 0), 0.5);
  tuning.mode.highLevelInputs[0].unavailable = 1;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 0), -0.5);
  // Low level: output 14 is fed by low-level input 2 alone; optical uses the digital matrix.
  tuning.source = 2;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 14), 1.0);
  tuning.source = 3;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 14), 1.0);
  tuning.mode.digitalRoutes[0][14] = 0;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 14), 0.0);
  // Combiner: the mix slots, an empty slot carrying nothing.
  tuning.source = 1;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 2), 1.0);
  tuning.mode.mixSources[2] = kEmptyMixSlot;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 2), 0.0);
  tuning.mutes[0] = 1;
  tuning.source = 0;
  EXPECT_DOUBLE_EQ(routedGain(tuning, 0), 0.0);
}

}  // namespace
}  // namespace orlivo
