#include "app/report/output_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/filters/response_grid.h"
#include "app/filters/response_state.h"
#include "tests/report/report_fixture.h"

namespace orlivo {
namespace {

const std::vector<double>& gridHz() { return filters::ResponseGrid::standard().frequenciesHz(); }

// The grid point nearest to frequencyHz.
std::size_t pointNear(double frequencyHz) {
  const std::vector<double>& hz = gridHz();
  std::size_t best = 0;
  for (std::size_t i = 1; i < hz.size(); ++i) {
    if (std::abs(std::log(hz[i] / frequencyHz)) < std::abs(std::log(hz[best] / frequencyHz))) {
      best = i;
    }
  }
  return best;
}

// An output with a band, both crossover filters, a level and a delay: everything that shapes it.
ModeModel shapedMode() {
  ModeModel mode = testkit::unroutedMode();
  for (int o : {0, 1}) {
    mode.eqBands[o][6] = {1, 600, 250, 20};
    mode.crossOvers[o] = {60, -18, 5000, -24};
  }
  mode.outputVolumes[0] = -600;
  mode.delays[0] = 40;
  return mode;
}

TEST(OutputResponse, OneOutputIsTheEqualizerCurvePlusItsLevel) {
  const ModeModel mode = shapedMode();
  ResponseState page;
  page.initFilters(mode, 0);
  const std::vector<double> levels = levelsDb(outputResponse(mode, 0));
  for (std::size_t i = 0; i < levels.size(); i += 7) {
    const double expected = page.freqGainPairs()[i].levelDb - 6.0;
    if (expected > -120.0) {  // far down, the two evaluations part in rounding only
      EXPECT_NEAR(levels[i], expected, 1e-6) << gridHz()[i] << " Hz";
    }
  }
}

TEST(OutputResponse, SumAddsInPhaseCancelsInvertedAndCombsWithDelay) {
  ModeModel mode = testkit::unroutedMode();
  const std::size_t at1k = pointNear(1000.0);
  const std::size_t at200 = pointNear(200.0);
  // Two equal flat outputs: +6.02 dB everywhere.
  std::vector<double> same = levelsDb(summedResponse(mode, {0, 1}));
  EXPECT_NEAR(same[at200], 6.0206, 1e-3);
  EXPECT_NEAR(same[at1k], 6.0206, 1e-3);
  // One inverted: nothing left.
  mode.phases[1] = 1;
  std::vector<double> inverted = levelsDb(summedResponse(mode, {0, 1}));
  EXPECT_LT(*std::max_element(inverted.begin(), inverted.end()), -100.0);
  // One delayed by 1 ms: in phase again at 1 kHz, a notch at 500 Hz.
  mode.phases[1] = 0;
  mode.delays[1] = 50;
  std::vector<double> combed = levelsDb(summedResponse(mode, {0, 1}));
  EXPECT_NEAR(combed[at1k], 6.0206, 0.05);
  EXPECT_LT(combed[pointNear(500.0)], -20.0);
}

TEST(OutputResponse, CrossoverPairAddsUpWhereItsHalvesMeet) {
  // A fourth-order low pass and high pass at 2 kHz are each -3 dB there and in phase
  // (Butterworth halves differ by 360 degrees at the corner), so they add to about +3 dB.
  ModeModel mode = testkit::unroutedMode();
  mode.crossOvers[0] = {20, 0, 2000, -24};
  mode.crossOvers[1] = {2000, -24, 20000, 0};
  const std::vector<double> lone = levelsDb(outputResponse(mode, 0));
  const std::vector<double> sum = levelsDb(summedResponse(mode, {0, 1}));
  const std::size_t corner = pointNear(2000.0);
  EXPECT_NEAR(lone[corner], -3.01, 0.15);
  EXPECT_NEAR(sum[corner], 3.0, 0.3);
  EXPECT_NEAR(sum[pointNear(100.0)], 0.0, 0.01);
}

TEST(OutputResponse, NoOutputIsSilenceAtTheFloor) {
  const ModeModel mode = testkit::unroutedMode();
  const std::vector<double> levels = levelsDb(summedResponse(mode, {}));
  ASSERT_EQ(levels.size(), 1024u);
  EXPECT_EQ(levels.front(), kFloorDb);
  EXPECT_EQ(levels.back(), kFloorDb);
}

TEST(OutputResponse, CornersTheDesignCannotTakeAreFlatNotNan) {
  ModeModel mode = testkit::unroutedMode();
  mode.crossOvers[0] = {0, -24, 90000, -24};
  for (double level : levelsDb(outputResponse(mode, 0))) {
    ASSERT_TRUE(std::isfinite(level));
    EXPECT_NEAR(level, 0.0, 1e-4);
  }
}

}  // namespace
}  // namespace orlivo
