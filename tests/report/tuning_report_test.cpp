#include "app/report/tuning_report.h"

#include <gtest/gtest.h>

#include "tests/report/report_fixture.h"

namespace orlivo {
namespace {

using testkit::fieldValue;
using testkit::requestFor;
using testkit::unroutedMode;

// High 1 feeds outputs 1 and 3, an inverted High 2 feeds output 2 at half, Mix 1 feeds output 3.
class TuningReportTest : public ::testing::Test {
 protected:
  TuningReportTest() : mode(unroutedMode()) {
    // First index the input, second the output, value in percent.
    mode.highLevelRoutes[0][0] = 100;
    mode.highLevelRoutes[0][2] = 100;
    mode.highLevelRoutes[1][1] = 50;
    // Inverts the input itself; the output's own polarity is the separate phases entry below.
    mode.highLevelInputs[1].phase = 1;
    mode.mixRoutes[0][2] = 30;
    mode.outputVolumes[1] = -325;
    mode.phases[1] = 1;
    mode.delays[1] = 73;  // 1.46 ms
    // High-pass frequency and slope, then low-pass frequency and slope; the final 0 turns this low
    // pass off.
    mode.crossOvers[0] = {80, -24, 20000, 0};
    mode.crossOvers[2] = {2500, -12, 18000, -48};
    mode.eqBands[0][4] = {1, -450, 120, 14};
    // Switched off but with a gain of 2 dB, so it has to be listed as not in use.
    mode.eqBands[0][9] = {0, 200, 2000, 30};
    store.outputNames[2] = "Tweeter";
    store.inputNames[0] = "Front";
    store.source = 3;
    // Set here, yet it must stay out of the report until the request says mutes are known.
    store.mutes[2] = 1;
  }

  ModeModel mode;
  DataCenter store;
};

TEST_F(TuningReportTest, ListsOnlyRoutedOutputsAndNamesTheOthers) {
  TuningReport report = buildTuningReport(requestFor(mode, store));
  ASSERT_EQ(report.outputs.size(), 3u);
  EXPECT_EQ(report.outputs[0].heading, "Output 1");
  EXPECT_EQ(report.outputs[1].heading, "Output 2");
  EXPECT_EQ(report.outputs[2].heading, "Output 3 · Tweeter");
  EXPECT_EQ(report.outputs[2].name, "Tweeter");
  ASSERT_TRUE(report.unrouted.has_value());
  // Sixteen outputs less the three routed ones leave 4 to 16.
  EXPECT_EQ(report.unrouted->value, "4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16");
}

TEST_F(TuningReportTest, RoutingMatrixHasARowPerFeedingInputAndAColumnPerRoutedOutput) {
  // Takes the matrix out of a temporary report, so it is held by value.
  RoutingMatrix matrix = buildTuningReport(requestFor(mode, store)).routing;
  EXPECT_EQ(matrix.inputs,
            (std::vector<std::string>{"High 1 Front", "High 2 (inverted)", "Mix 1"}));
  EXPECT_EQ(matrix.outputs, (std::vector<std::string>{"1", "2", "3"}));
  // Outer index is the row in matrix.inputs, inner the column in matrix.outputs. High 1 feeds
  // outputs 1 and 3, hence {100, 0, 100}; a pair without a route is 0.
  EXPECT_EQ(matrix.percent, (std::vector<std::vector<int>>{{100, 0, 100}, {0, 50, 0}, {0, 0, 30}}));
}

TEST_F(TuningReportTest, OutputFieldsCarryLevelPolarityDelayAndCrossover) {
  TuningReport report = buildTuningReport(requestFor(mode, store));
  const auto& first = report.outputs[0].fields;
  const auto& second = report.outputs[1].fields;
  const auto& third = report.outputs[2].fields;
  EXPECT_EQ(fieldValue(first, "Inputs"), "High 1 Front 100 %");
  // Output 3 has two feeds, listed with High inputs before Mix inputs.
  EXPECT_EQ(fieldValue(third, "Inputs"), "High 1 Front 100 %, Mix 1 30 %");
  // Levels are stored in hundredths of a dB: -325 is -3.25.
  EXPECT_EQ(fieldValue(second, "Level"), "-3.25 dB");
  EXPECT_EQ(fieldValue(first, "Level"), "0.00 dB");
  // Output 2 is inverted and so is the High 2 that feeds it. The field gives the output's own
  // setting, and the two do not cancel to "normal".
  EXPECT_EQ(fieldValue(second, "Polarity"), "inverted");
  EXPECT_EQ(fieldValue(first, "Polarity"), "normal");
  // 73 steps of 0.02 ms, 34 cm per ms as on the delay page.
  EXPECT_EQ(fieldValue(second, "Delay"), "1.46 ms / 49.6 cm");
  EXPECT_EQ(fieldValue(first, "High pass"), "80 Hz, -24 dB/oct");
  // The stored 20000 Hz is not shown, because the slope of 0 decides.
  EXPECT_EQ(fieldValue(first, "Low pass"), "off");
  EXPECT_EQ(fieldValue(third, "Low pass"), "18000 Hz, -48 dB/oct");
}

TEST_F(TuningReportTest, MuteIsReportedOnlyWhenAProcessorSaidIt) {
  ReportRequest request = requestFor(mode, store);
  // requestFor() leaves mutesKnown alone, so the field is missing although the store holds a mute.
  // Printing "playing" here would claim something no processor has confirmed.
  EXPECT_EQ(fieldValue(buildTuningReport(request).outputs[2].fields, "Mute"), "<none>");
  request.mutesKnown = true;
  TuningReport report = buildTuningReport(request);
  EXPECT_EQ(fieldValue(report.outputs[2].fields, "Mute"), "muted");
  EXPECT_EQ(fieldValue(report.outputs[0].fields, "Mute"), "playing");
}

TEST_F(TuningReportTest, BandsAreThoseWithAGainWhetherInUseOrNot) {
  TuningReport report = buildTuningReport(requestFor(mode, store));
  const std::vector<BandRow>& bands = report.outputs[0].bands;
  // Only the two bands given a gain count; the remaining ones are left out, and output 2, with
  // none, gets an empty list.
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].band, 4);
  EXPECT_EQ(bands[0].frequencyHz, 120);
  // Raw gain and Q are scaled on the way: -450 / 100 = -4.5 dB and 14 / 10 = 1.4.
  EXPECT_DOUBLE_EQ(bands[0].gainDb, -4.5);
  EXPECT_DOUBLE_EQ(bands[0].q, 1.4);
  EXPECT_TRUE(bands[0].inUse);
  EXPECT_EQ(bands[1].band, 9);
  EXPECT_FALSE(bands[1].inUse);
  EXPECT_TRUE(report.outputs[1].bands.empty());
}

TEST_F(TuningReportTest, CurveIsTheEqualizerPagesCurve) {
  TuningReport report = buildTuningReport(requestFor(mode, store));
  // The expected curve comes from ResponseState, the same calculation the equalizer page uses, for
  // output index 0. The comparison is exact, so a second, slightly different formula in the report
  // would fail.
  ResponseState page;
  page.initFilters(mode, 0);
  EXPECT_EQ(report.outputs[0].curve, page.freqGainPairs());
  ASSERT_EQ(report.sum.size(), 1024u);
}

TEST_F(TuningReportTest, SummaryInBothLanguages) {
  // One request serves both cases and only its language changes, so the values must follow the
  // language with no other input.
  ReportRequest request = requestFor(mode, store);
  DeviceState device;
  device.model = "DSP-16";
  device.firmware = "V2.31";
  request.device = device;
  struct Case {
    Language language;
    std::vector<ReportField> summary;
    std::string title;
    std::string heading;
  };
  const Case cases[] = {
      {Language::kEnglish,
       {{"Date", "2026-12-18 09:05"},
        {"Amplifier", "DSP-16"},
        {"Firmware", "V2.31"},
        {"Mode", "MODE 3"},
        {"Input source", "Optical Fiber"},
        {"Master level", "0 dB"}},
       "Tuning report",
       "Output 2"},
      {Language::kChinese,
       {{"日期", "2026-12-18 09:05"},
        {"功放型号", "DSP-16"},
        {"固件版本", "V2.31"},
        {"模式", "模式3"},
        {"输入源", "光纤"},
        {"总音量", "0 dB"}},
       "调音报告",
       "输出2"},
  };
  for (const Case& c : cases) {
    request.language = c.language;
    TuningReport report = buildTuningReport(request);
    // Fatal, because the loop indexes both lists. Comparing by position also fixes the order of
    // the fields.
    ASSERT_EQ(report.summary.size(), c.summary.size());
    for (std::size_t i = 0; i < c.summary.size(); ++i) {
      EXPECT_EQ(report.summary[i].label, c.summary[i].label);
      EXPECT_EQ(report.summary[i].value, c.summary[i].value);
    }
    EXPECT_EQ(report.title, c.title);
    EXPECT_EQ(report.outputs[1].heading, c.heading);
  }
}

TEST_F(TuningReportTest, WithoutAProcessorNeitherModelNorFirmwareAppears) {
  ReportRequest request = requestFor(mode, store);
  request.title = "Golf VII, front stage";
  request.notes = "Tweeters aimed at the driver.";
  TuningReport report = buildTuningReport(request);
  // A title given in the request replaces the default "Tuning report".
  EXPECT_EQ(report.title, "Golf VII, front stage");
  EXPECT_EQ(report.notes, "Tweeters aimed at the driver.");
  EXPECT_EQ(fieldValue(report.summary, "Amplifier"), "<none>");
  EXPECT_EQ(fieldValue(report.summary, "Firmware"), "<none>");
}

// With nothing routed the lists are empty instead of holding blank entries, but the note on
// unrouted outputs is still there.
TEST(TuningReport, ATuningWithNoRouteHasNoOutputsAndNoSum) {
  ModeModel mode = unroutedMode();
  DataCenter store;
  TuningReport report = buildTuningReport(requestFor(mode, store));
  EXPECT_TRUE(report.outputs.empty());
  EXPECT_TRUE(report.sum.empty());
  EXPECT_TRUE(report.routing.inputs.empty());
  ASSERT_TRUE(report.unrouted.has_value());
}

TEST(TuningReport, FixedRoundsAndNeverWritesMinusZero) {
  // -0.001 rounds to zero at two decimals, and the sign must go with it.
  EXPECT_EQ(fixed(-0.001, 2), "0.00");
  EXPECT_EQ(fixed(1.005, 1), "1.0");
  EXPECT_EQ(fixed(-3.256, 2), "-3.26");
  // Pads month, day, hour and minute to two digits and drops the seconds.
  EXPECT_EQ(dateText({2027, 1, 2, 3, 4, 5}), "2027-01-02 03:04");
}

}  // namespace
}  // namespace orlivo
