/*
 * Exercises the response curve drawn for one channel: a fixed logarithmic grid of frequencies on
 * which the peak bands and the two pass filters add up to one level per point. The tests change it
 * in two ways, by rebuilding a whole channel from the mode with initFilters or by editing one slot
 * with changePeekFilter and changePassFilter, then read the result through freqGainPairs. Both
 * ways have to lead to the same curve. Further tests cover limits on what is drawn, unusual slopes
 * and stored reference curves.
 */
#include "app/filters/response_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>

#include "app/store/data_center.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class ResponseStateTest : public testkit::CoreTest {
 protected:
  ResponseState& state = the<ResponseState>();
  // Refers to the same activeMode that the tests pass to initFilters. Writing to mode changes only
  // the stored settings; the tests call initFilters afterwards to bring them into the curve.
  ModeModel& mode = the<DataCenter>().activeMode;

  double maxAbsLevel() const {
    double worst = 0.0;
    for (const FrequencyLevel& p : state.freqGainPairs()) {
      worst = std::max(worst, std::abs(p.levelDb));
    }
    return worst;
  }
  // Copies the levels out, so a snapshot taken before an edit can be compared with the curve after
  // it.
  std::vector<double> levels() const {
    std::vector<double> out;
    for (const FrequencyLevel& p : state.freqGainPairs()) {
      out.push_back(p.levelDb);
    }
    return out;
  }
  // The grid point nearest to frequencyHz.
  int nearest(double frequencyHz) const {
    // Scans the whole grid and returns an index that also fits levels() and slotLevelDb(). On a
    // tie min_element keeps the first, so the lower frequency wins.
    const std::vector<double>& f = state.FREQS();
    auto it = std::min_element(f.begin(), f.end(), [&](double a, double b) {
      return std::abs(a - frequencyHz) < std::abs(b - frequencyHz);
    });
    return static_cast<int>(it - f.begin());
  }
};

TEST_F(ResponseStateTest, GridRunsFrom20To20000HzAndStartsFlat) {
  ASSERT_EQ(state.FREQS().size(), 1024u);
  ASSERT_EQ(state.freqGainPairs().size(), 1024u);
  EXPECT_NEAR(state.FREQS().front(), 20.0, 1e-9);
  EXPECT_NEAR(state.FREQS().back(), 20000.0, 1e-9);
  // The 176400 Hz rate puts 20 Hz at about 0.00071 and 20 kHz at about 0.71 radians per sample,
  // well below Nyquist at pi.
  EXPECT_NEAR(state.W().front().real(), 2 * std::numbers::pi * 20 / 176400, 1e-15);
  EXPECT_NEAR(state.W().back().real(), 2 * std::numbers::pi * 20000 / 176400, 1e-12);
  EXPECT_EQ(state.W()[300].imag(), 0.0);
  // Compared exactly: both lists describe the same grid, so one index serves for either.
  EXPECT_EQ(state.freqGainPairs()[300].frequencyHz, state.FREQS()[300]);
  EXPECT_EQ(maxAbsLevel(), 0.0);
}

TEST_F(ResponseStateTest, FactoryChannelIsFlat) {
  state.initFilters(the<DataCenter>().activeMode, 0);
  EXPECT_LT(maxAbsLevel(), 0.0001);
}

TEST_F(ResponseStateTest, SingleBandPeaksAtItsGainNearItsCentre) {
  for (double gain : {-9.5, 12.0}) {
    // The arguments are slot, frequency, gain and q. The second round reuses slot 19, so the 12 dB
    // peak has to replace the -9.5 dB dip and not add to it.
    state.changePeekFilter(19, 1000, gain, 7.0);
    const int at = nearest(1000.0);
    std::vector<double> l = levels();
    auto extreme =
        gain > 0 ? std::max_element(l.begin(), l.end()) : std::min_element(l.begin(), l.end());
    // The extreme must fall on the very grid point nearest to 1000 Hz, which catches a curve
    // shifted by a single point.
    EXPECT_EQ(extreme - l.begin(), at);
    EXPECT_NEAR(l[at], gain, 0.05);
    EXPECT_NEAR(l[at - 1], gain, 0.5);  // neighbours are 0.68 % apart
    EXPECT_NEAR(l[nearest(100.0)], 0.0, 0.01);
    EXPECT_NEAR(l[nearest(10000.0)], 0.0, 0.01);
  }
}

TEST_F(ResponseStateTest, QZeroShiftsTheWholeCurveByTheGain) {
  // As q falls towards 0 the bell widens until it covers the whole grid, so the 3 dB appear at
  // every point. This holds while no drawing limits are set; with them a q of 0 is raised to the
  // lower limit, as the QZero case below shows.
  state.changePeekFilter(4, 50, 3.0, 0.0);
  for (const FrequencyLevel& p : state.freqGainPairs()) {
    ASSERT_NEAR(p.levelDb, 3.0, 1e-4) << p.frequencyHz;
  }
}

// A dump or a preset may hold values the page's boxes never make; the page draws them as the
// nearest value the boxes allow, finite everywhere.
struct OutOfRangeCase {
  // Becomes the suffix of the test name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  int frequencyHz;
  double q;
  int drawnHz;
  double drawnQ;
};

class OutOfRangeBand : public ResponseStateTest,
                       public ::testing::WithParamInterface<OutOfRangeCase> {
 protected:
  // The values are lowest and highest frequency, then lowest and highest q. They are set before
  // the test body, so its first curve is already drawn under them.
  OutOfRangeBand() { state.drawWithin(ResponseState::DrawnRanges{20, 20000, 0.1, 10.0}); }
};

TEST_P(OutOfRangeBand, IsDrawnAsIfLimitedToTheBoxRanges) {
  const OutOfRangeCase& c = GetParam();
  state.changePeekFilter(4, c.drawnHz, 3.0, c.drawnQ);
  const std::vector<double> limited = levels();
  // Moves the slot to a flat band in between. Without this, an edit that was ignored would leave
  // the first curve in place and the comparison would still pass.
  state.changePeekFilter(4, 1000, 0.0, 1.0);
  state.changePeekFilter(4, c.frequencyHz, 3.0, c.q);
  // Exact equality is fair here, because both edits should reach the filter maths with identical
  // values.
  EXPECT_EQ(levels(), limited);
  EXPECT_TRUE(
      std::all_of(limited.begin(), limited.end(), [](double l) { return std::isfinite(l); }));
}

// A NaN q needs its own case: it fails every ordered comparison, so an ordinary clamp would hand
// it through. It has to end at the lower limit, 0.1.
INSTANTIATE_TEST_SUITE_P(Cases, OutOfRangeBand,
                         ::testing::Values(OutOfRangeCase{"QZero", 50, 0.0, 50, 0.1},
                                           OutOfRangeCase{"QAboveTen", 50, 25.5, 50, 10.0},
                                           OutOfRangeCase{"QNotANumber", 50, std::nan(""), 50, 0.1},
                                           OutOfRangeCase{"FrequencyZero", 0, 2.0, 20, 2.0},
                                           OutOfRangeCase{"FrequencyNegative", -7, 2.0, 20, 2.0},
                                           OutOfRangeCase{"FrequencyAbove20k", 65535, 2.0, 20000,
                                                          2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResponseStateTest, WithinRangesAPassFilterAtZeroHertzIsDrawnAtTwenty) {
  state.drawWithin(ResponseState::DrawnRanges{20, 20000, 0.1, 10.0});
  state.changePassFilter("high", 4, 20);
  const std::vector<double> limited = levels();
  // Order 0 removes the filter first, so the expected curve cannot simply be left over from the
  // call above.
  state.changePassFilter("high", 0, 20);
  state.changePassFilter("high", 4, 0);
  EXPECT_EQ(levels(), limited);
}

TEST_F(ResponseStateTest, OrderZeroIsFlatEvenWithACutoff) {
  state.changePassFilter("high", 0, 5000);
  state.changePassFilter("low", 0, 100);
  EXPECT_EQ(maxAbsLevel(), 0.0);
  // Order 2 falls 12 dB per octave. From 100 Hz to 20 kHz is a factor of 200, so the level is
  // about -40 log10(200) = -92 dB.
  state.changePassFilter("low", 2, 100);
  EXPECT_LT(state.freqGainPairs().back().levelDb, -90.0);  // 7.6 octaves at 12 dB
}

TEST_F(ResponseStateTest, SteepSlopesDrawTheFourthOrderShape) {
  // The fields are high-pass frequency and slope, then low-pass frequency and slope. A slope is -6
  // dB per octave for each order, so -24 means order 4; steeper values are drawn as order 4 too.
  mode.crossOvers[3] = {200, -24, 3000, -24};
  state.initFilters(the<DataCenter>().activeMode, 3);
  const std::vector<double> fourth = levels();
  for (int slope : {-30, -36, -48}) {
    mode.crossOvers[3] = {200, slope, 3000, slope};
    state.initFilters(the<DataCenter>().activeMode, 3);
    EXPECT_EQ(levels(), fourth) << slope;
  }
  mode.crossOvers[3] = {200, -9, 3000, -9};  // not a slope the processor knows: flat
  state.initFilters(the<DataCenter>().activeMode, 3);
  EXPECT_LT(maxAbsLevel(), 0.0001);
}

TEST_F(ResponseStateTest, InactiveBandWithGainStillShapesTheCurve) {
  // Stored bands hold an active flag, the gain in hundredths of a dB, the frequency in Hz and q in
  // tenths: 600 is 6.0 dB and 70 is q 7.0. The flag is 0 here, yet the band must still shape the
  // curve.
  mode.eqBands[2][19] = {0, 600, 1000, 70};
  state.initFilters(the<DataCenter>().activeMode, 2);
  EXPECT_NEAR(state.freqGainPairs()[nearest(1000.0)].levelDb, 6.0, 0.05);
  state.initFilters(the<DataCenter>().activeMode, 1);  // another channel: flat again
  EXPECT_LT(maxAbsLevel(), 0.0001);
}

TEST_F(ResponseStateTest, EditsReplaceTheSlotSoTheCurveMatchesAFreshInit) {
  // The composite is cached; after a run of edits it must equal a rebuild from the final values.
  state.initFilters(the<DataCenter>().activeMode, 5);
  state.changePeekFilter(7, 100, 9.0, 2.0);
  state.changePeekFilter(7, 300, -4.0, 1.0);  // same band again: the 100 Hz peak is gone
  state.changePeekFilter(30, 7300, 2.5, 10.0);
  state.changePassFilter("high", 3, 60);
  state.changePassFilter("high", 1, 90);
  state.changePassFilter("low", 4, 8000);
  std::vector<double> edited = levels();

  // Writes the final edits in stored units: -4.0 dB becomes -400, q 1.0 becomes 10, and orders 1
  // and 4 become slopes -6 and -24. Only the last edit of each slot counts.
  mode.eqBands[5][7] = {1, -400, 300, 10};
  mode.eqBands[5][30] = {1, 250, 7300, 100};
  mode.crossOvers[5] = {90, -6, 8000, -24};
  // A separate object with no earlier edits, so nothing cached in the shared state can reach the
  // expected curve.
  ResponseState fresh;
  fresh.initFilters(mode, 5);
  for (int i = 0; i < ResponseState::kPointCount; ++i) {
    ASSERT_NEAR(edited[i], fresh.freqGainPairs()[i].levelDb, 1e-9) << i;
  }
  // Bands take slots 0 to 35 and the two pass filters 36 and 37. Levels in dB add up, so these
  // three slots explain the level at 100 Hz; the 0.01 tolerance covers the faint skirt of band 30
  // at 7300 Hz.
  EXPECT_NEAR(edited[nearest(100.0)],
              state.slotLevelDb(7)[nearest(100.0)] + state.slotLevelDb(36)[nearest(100.0)] +
                  state.slotLevelDb(37)[nearest(100.0)],
              0.01);
}

// Curves computed with SciPy (freqz for the biquads, butter/sosfreqz for the crossover) by the
// generator script next to the data file.
TEST_F(ResponseStateTest, MatchesIndependentReferenceCurvesWithinAMicroDecibel) {
  std::ifstream in(std::string(ORLIVO_FILTERS_DATA_DIR) + "/golden_curves.json");
  ASSERT_TRUE(in.good());
  nlohmann::json cases = nlohmann::json::parse(in);
  // Guards against a data file with too few cases, where the loop would pass without checking
  // much.
  ASSERT_GE(cases.size(), 4u);
  for (const nlohmann::json& c : cases) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // Overwrites every band of channel 9, so no band of the previous case stays in the next one.
    // The file already uses the stored integer units.
    for (int band = 0; band < kBandCount; ++band) {
      const nlohmann::json& b = c["bands"][band];
      mode.eqBands[9][band] = {1, b[0].get<int>(), b[1].get<int>(), b[2].get<int>()};
    }
    const nlohmann::json& x = c["crossover"];
    mode.crossOvers[9] = {x["highFrequency"].get<int>(), x["highSlope"].get<int>(),
                          x["lowFrequency"].get<int>(), x["lowSlope"].get<int>()};
    state.initFilters(the<DataCenter>().activeMode, 9);
    const nlohmann::json& expected = c["levelDb"];
    // Levels are matched by index and not by frequency, so the file must have been made for this
    // same grid.
    ASSERT_EQ(expected.size(), 1024u);
    double worst = 0.0;
    for (int i = 0; i < 1024; ++i) {
      worst =
          std::max(worst, std::abs(state.freqGainPairs()[i].levelDb - expected[i].get<double>()));
    }
    EXPECT_LT(worst, 1e-6);
  }
}

}  // namespace
}  // namespace orlivo
