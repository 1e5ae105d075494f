/*
 * Runs one pass of the automatic equalizer on a simulated single-speaker cabin: measure, suggest
 * bands, apply them to the tuning, measure again. The speaker has a known bump and dip, so the
 * improvement, the prediction and the first measurement can each be checked against numbers.
 */
#include "app/cabin/equalizer_loop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/cabin/cabin_measurement.h"

namespace orlivo {
namespace {

// A woofer with a 6 dB bump at 400 Hz and a 5 dB dip at 1.2 kHz, 90 dB at 1 m.
std::vector<MeasuredPoint> bumpyWoofer() {
  std::vector<MeasuredPoint> points;
  for (double f = 10.0; f <= 24000.0; f *= std::exp2(1.0 / 24.0)) {
    // A bell over octaves: 0.4 octave away from 400 Hz the 6 dB have dropped to 6/e, about 2.2 dB.
    const double bump = 6.0 * std::exp(-std::pow(std::log2(f / 400.0) / 0.4, 2));
    const double dip = -5.0 * std::exp(-std::pow(std::log2(f / 1200.0) / 0.3, 2));
    points.push_back({f, 90.0 + bump + dip});
  }
  return points;
}

TEST(EqualizerLoop, MeasuresSuggestsAppliesAndMeasuresWhatWasPredicted) {
  const VirtualCabin cabin(Cabin{{{0, bumpyWoofer(), {{"driver", 150.0}}}}, {}});
  Tuning tuning;
  tuning.mode.crossOvers[0] = {50, -12, 3000, -24};
  // Copied before the loop writes its bands into the tuning. The first measurement was made with
  // these filters, so these must be removed from it below.
  const ModeModel before = tuning.mode;
  const TestSignal signal(SignalKind::kSweep, 0.5, 48000.0);
  const EqualizerLoopResult result = closeEqualizerLoop(cabin, tuning, "driver", 0, signal);

  // The range to correct follows from the crossover corners set above.
  EXPECT_DOUBLE_EQ(result.lowHz, 50.0);
  EXPECT_DOUBLE_EQ(result.highHz, 3000.0);
  EXPECT_GT(result.rmsBeforeDb, 2.0);
  EXPECT_LT(result.rmsAfterDb, result.rmsBeforeDb / 4.0);
  EXPECT_NEAR(result.rmsAfterDb, result.predictedAfterDb, 0.2);
  int bandsWithGain = 0;
  for (const EqualizerModel& band : tuning.mode.eqBands[0]) {
    bandsWithGain += band.gain != 0 ? 1 : 0;
    EXPECT_EQ(band.active, band.gain != 0 ? 1 : 0);
  }
  EXPECT_EQ(static_cast<std::size_t>(bandsWithGain), result.bandsUsed);
  EXPECT_EQ(tuning.mode.crossOvers, before.crossOvers);

  // The measurement less the chart's filters is the woofer in the cabin, 3.5 dB down at 1.5 m.
  const GridCurve speaker = withoutOutputFilters(result.before, before, 0);
  const GridCurve expected = GridCurve::resampled(bumpyWoofer()).shifted(-20 * std::log10(1.5));
  for (int i = GridCurve::nearestPoint(50.0); i <= GridCurve::nearestPoint(3000.0); ++i) {
    EXPECT_NEAR(speaker.levelDb(i), expected.levelDb(i), 0.1) << GridCurve::frequencyHz(i);
  }
}

}  // namespace
}  // namespace orlivo
