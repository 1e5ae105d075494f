// SuggestedEqualizer: what "Suggest EQ" fits (the bands the processor has and the user does not
// keep, within the output's pass band), that a preview edits nothing, and that Apply is one edit
// of the outputs an edit reaches.
#include "app/model/suggested_equalizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "app/filters/response_state.h"
#include "app/measure/measurement_overlays.h"
#include "app/model/cross_over.h"
#include "app/model/edit_history.h"
#include "app/model/equalizer.h"
#include "app/store/data_center.h"
#include "tests/support/core_fixture.h"

namespace orlivo {
namespace {

constexpr int kShown = 2;

// A car's response: a bass peak, a broad dip and a presence peak on a gentle tilt, around 85 dB,
// over the whole grid.
std::vector<MeasuredPoint> carResponse() {
  std::vector<MeasuredPoint> points;
  for (double f = 20.0; f <= 20000.0 * 1.0001; f *= std::exp2(1.0 / 24.0)) {
    auto bump = [f](double centreHz, double octaves, double db) {
      const double x = std::log2(f / centreHz) / octaves;
      return db * std::exp(-x * x);
    };
    points.push_back({f, 85.0 + 2.0 * std::log10(f / 1000.0) + bump(120, 0.35, 8) +
                             bump(450, 0.5, -6) + bump(2500, 0.25, 5)});
  }
  return points;
}

class SuggestedEqualizerTest : public testkit::CoreTest {
 protected:
  SuggestedEqualizerTest() {
    equalizer.setCurrentChannel(kShown);
    overlays.load(kShown, "car.txt", carResponse());
  }

  std::array<EqualizerModel, kBandCount> bandsOf(int output) const {
    return store.activeMode.eqBands[output];
  }
  // The shown output's response, as the page draws it after selecting the output.
  void drawShownOutput() { response.initFilters(store.activeMode, kShown); }
  const FitResult& previewed() const { return *overlays.of(kShown)->suggestion; }

  DataCenter& store = context.get<DataCenter>();
  EditHistory& history = context.get<EditHistory>();
  Equalizer& equalizer = context.get<Equalizer>();
  CrossOver& crossOver = context.get<CrossOver>();
  ResponseState& response = context.get<ResponseState>();
  MeasurementOverlays& overlays = context.get<MeasurementOverlays>();
  SuggestedEqualizer& suggested = context.get<SuggestedEqualizer>();
};

// Alone or linked to its pair partner, the output takes the preview as one edit.
class ApplyTo : public SuggestedEqualizerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ApplyTo, APreviewEditsNothingAndApplyWritesItAsOneUndoStep) {
  const bool linked = GetParam();
  equalizer.setLinked(linked);
  const int partner = pairedOutput(kShown);
  const auto before = bandsOf(kShown);
  const auto partnerBefore = bandsOf(partner);
  drawShownOutput();

  ASSERT_TRUE(suggested.suggest());
  const std::optional<SuggestionFigures> figures = suggested.figures();
  ASSERT_TRUE(figures.has_value());
  EXPECT_GT(figures->bandsUsed, 0U);
  EXPECT_EQ(figures->bandsUsed, previewed().usedBands.size());
  EXPECT_LT(figures->rmsAfterDb, figures->rmsBeforeDb / 2);
  EXPECT_EQ(bandsOf(kShown), before) << "a preview edits nothing";
  EXPECT_TRUE(transport.frames.empty());

  const FitResult fit = previewed();
  ASSERT_TRUE(suggested.apply());
  for (int output : linked ? std::vector{kShown, partner} : std::vector{kShown}) {
    for (int band : fit.freeBands) {
      SCOPED_TRACE(testing::Message() << "output " << output << " band " << band);
      const PeakBand& b = fit.bands[static_cast<std::size_t>(band)];
      EXPECT_EQ(equalizer.frequencyHz(output, band), std::lround(b.frequencyHz));
      EXPECT_DOUBLE_EQ(equalizer.gainDb(output, band), b.gainDb);
      EXPECT_DOUBLE_EQ(equalizer.qValue(output, band), b.q);
    }
  }
  if (!linked) {
    EXPECT_EQ(bandsOf(partner), partnerBefore);
  }
  // Whole-channel gains, frequencies and Q values of each output written.
  EXPECT_EQ(transport.frames.size(), linked ? 6U : 3U);
  EXPECT_FALSE(suggested.figures().has_value()) << "Apply ends the preview";
  EXPECT_FALSE(suggested.apply()) << "nothing is previewed any more";
  ResponseState redrawn;
  redrawn.initFilters(store.activeMode, kShown);
  EXPECT_TRUE(response.freqGainPairs() == redrawn.freqGainPairs())
      << "the chart draws the bands as applied";

  ASSERT_EQ(history.undoCount(), 1U);
  EXPECT_EQ(history.undoLabel()->kind, EditKind::kSuggestedEqualizer);
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(bandsOf(kShown), before);
  EXPECT_EQ(bandsOf(partner), partnerBefore);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ApplyTo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LinkedPair" : "OneOutput"; });

TEST_F(SuggestedEqualizerTest, KeptBandsAndBandsTheProcessorLacksAreLeftUntouched) {
  store.eqBandCount = 31;  // bands 1, 8, 15, 29 and 30 are missing
  // A band the user tuned by ear at the bass peak, where the fit would otherwise work.
  equalizer.setGain({kShown}, 12, -2.5, false);
  equalizer.setFrequency({kShown}, 12, 120, false);
  overlays.setKept(kShown, 12, true);
  const auto before = bandsOf(kShown);
  drawShownOutput();

  ASSERT_TRUE(suggested.suggest());
  const std::vector<int>& free = previewed().freeBands;
  for (int untouched : {1, 8, 12, 15, 29, 30}) {
    EXPECT_EQ(std::count(free.begin(), free.end(), untouched), 0) << untouched;
  }
  EXPECT_EQ(free.size(), static_cast<std::size_t>(kBandCount - 6));
  ASSERT_TRUE(suggested.apply());
  for (int untouched : {1, 8, 12, 15, 29, 30}) {
    EXPECT_EQ(bandsOf(kShown)[static_cast<std::size_t>(untouched)],
              before[static_cast<std::size_t>(untouched)])
        << untouched;
  }
  EXPECT_NE(bandsOf(kShown), before);
}

// The output's pass filters narrow the range the error counts over; a filter that is off does
// not, whatever corner it keeps.
struct PassBandCase {
  const char* name;
  int highSlope;
  int highHz;
  int lowSlope;
  int lowHz;
  double countedLowHz;
  double countedHighHz;
};

class PassBands : public SuggestedEqualizerTest,
                  public ::testing::WithParamInterface<PassBandCase> {};

TEST_P(PassBands, NarrowTheRangeTheFitCounts) {
  const PassBandCase& c = GetParam();
  crossOver.setHighSlope({kShown}, c.highSlope);
  crossOver.setHighFrequency({kShown}, c.highHz);
  crossOver.setLowSlope({kShown}, c.lowSlope);
  crossOver.setLowFrequency({kShown}, c.lowHz);
  drawShownOutput();
  // The measured points within the pass band (the target is flat, everywhere).
  const GridCurve& measured = overlays.of(kShown)->measured;
  int expected = 0;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    const bool within = f >= c.countedLowHz * (1 - 1e-9) && f <= c.countedHighHz * (1 + 1e-9);
    expected += within && measured.present(i) ? 1 : 0;
  }
  ASSERT_TRUE(suggested.suggest());
  EXPECT_EQ(previewed().before.points, expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, PassBands,
                         ::testing::Values(PassBandCase{"None", 0, 200, 0, 5000, 20, 20000},
                                           PassBandCase{"HighPass", -12, 200, 0, 5000, 200, 20000},
                                           PassBandCase{"LowPass", 0, 200, -24, 5000, 20, 5000},
                                           PassBandCase{"Both", -24, 80, -12, 3000, 80, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuggestedEqualizerTest, AnOutputWithoutAMeasurementGetsNoSuggestion) {
  overlays.clear(kShown);
  const auto before = bandsOf(kShown);
  EXPECT_FALSE(suggested.suggest());
  EXPECT_FALSE(suggested.figures().has_value());
  EXPECT_FALSE(suggested.apply());
  EXPECT_EQ(bandsOf(kShown), before);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(history.undoCount(), 0U);
}

}  // namespace
}  // namespace orlivo
