/*
 * Checks the HTML form of a tuning report and the chart scale behind its curves. The fixture sets
 * up a small tuning, buildTuningReport() turns it into a report, and the resulting page is
 * searched as plain text for what must and must not be in it. Writing to disk is tested against
 * the same string, and the scale is tested on its own with hand-worked positions.
 */
#include "app/report/report_html.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/report/chart_scale.h"
#include "tests/report/report_fixture.h"

namespace orlivo {
namespace {

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Two routed outputs, the first and the sixth, the latter with a name full of markup characters.
// The requests point at mode and store instead of copying them, so both are members that outlive
// each request.
class ReportHtmlTest : public ::testing::Test {
 protected:
  ReportHtmlTest() : mode(testkit::unroutedMode()) {
    mode.highLevelRoutes[0][0] = 100;
    mode.highLevelRoutes[1][5] = 100;
    // 150 steps of 0.02 ms are 3.00 ms, and at 34 cm per ms 102.0 cm.
    mode.delays[5] = 150;
    store.outputNames[5] = "Sub <L&R>";
  }

  ModeModel mode;
  DataCenter store;
};

TEST_F(ReportHtmlTest, IsOneDocumentWithItsPicturesInline) {
  ReportRequest request = testkit::requestFor(mode, store);
  request.notes = "Gain \"matched\" at 1 kHz";
  const std::string html = reportHtml(buildTuningReport(request));
  // Routing matrix, two outputs' responses and their sum.
  EXPECT_EQ(countOf(html, "<svg "), 4u);
  // With no script, stylesheet link or src attribute, the page needs no other file to display.
  EXPECT_EQ(countOf(html, "<script"), 0u);
  EXPECT_EQ(countOf(html, "<link"), 0u);
  EXPECT_EQ(countOf(html, "src="), 0u);
  EXPECT_NE(html.find("Output 6 · Sub &lt;L&amp;R&gt;"), std::string::npos);
  // The unescaped name must not turn up in any other place either, such as a picture's caption.
  EXPECT_EQ(html.find("<L&R>"), std::string::npos);
  EXPECT_NE(html.find("3.00 ms / 102.0 cm"), std::string::npos);
  EXPECT_NE(html.find("Gain &quot;matched&quot; at 1 kHz"), std::string::npos);
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
}

TEST_F(ReportHtmlTest, ChineseReportDeclaresItsLanguage) {
  const std::string html =
      reportHtml(buildTuningReport(testkit::requestFor(mode, store, Language::kChinese)));
  EXPECT_NE(html.find("<html lang=\"zh\">"), std::string::npos);
  EXPECT_NE(html.find("模式3"), std::string::npos);
  EXPECT_NE(html.find("输出6"), std::string::npos);
}

TEST_F(ReportHtmlTest, AFailedWriteLeavesNoFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("orlivo-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::create_directories(folder);
  const TuningReport report = buildTuningReport(testkit::requestFor(mode, store));
  const std::string good = (folder / "report.html").string();
  ASSERT_TRUE(writeReportHtml(report, good).ok());
  // Equal sizes mean the text went out byte for byte, without line ends being translated.
  EXPECT_EQ(std::filesystem::file_size(good), reportHtml(report).size());
  const std::string bad = (folder / "missing" / "report.html").string();
  EXPECT_FALSE(writeReportHtml(report, bad).ok());
  // The writer must fail on a missing folder and not create it.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  std::filesystem::remove_all(folder);
}

TEST(ChartScale, LogarithmicFrequencyAndClampedLevel) {
  // The peak of 13 dB lifts the top to 18, while the point at -40 dB does not pull the bottom
  // below -30.
  const ChartScale scale = ChartScale::forCurve({{20.0, -40.0}, {1000.0, 13.0}});
  EXPECT_DOUBLE_EQ(scale.topDb(), 18.0);
  EXPECT_DOUBLE_EQ(scale.bottomDb(), -30.0);
  EXPECT_DOUBLE_EQ(scale.x(20.0), 0.0);
  EXPECT_DOUBLE_EQ(scale.x(20000.0), 1.0);
  // The middle of a logarithmic axis is the geometric mean: sqrt(20 * 20000) = 632.455532.
  EXPECT_NEAR(scale.x(632.455532), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(scale.x(5.0), 0.0);
  EXPECT_DOUBLE_EQ(scale.y(18.0), 0.0);
  // Halfway down the 48 dB span: (18 - -6) / 48 = 0.5.
  EXPECT_DOUBLE_EQ(scale.y(-6.0), 0.5);
  EXPECT_DOUBLE_EQ(scale.y(-90.0), 1.0);
  // A NaN level lands on the bottom edge, so no invalid coordinate reaches the drawing.
  EXPECT_DOUBLE_EQ(scale.y(std::nan("")), 1.0);
  // From 18 to -30 in steps of 6 dB makes 8 intervals and 9 ticks.
  EXPECT_EQ(scale.levelTicks().size(), 9u);
  // A curve that stays below 0 dB still gets a top of 12.
  EXPECT_DOUBLE_EQ(ChartScale::forCurve({{100.0, -3.0}}).topDb(), 12.0);
  EXPECT_EQ(ChartScale::frequencyLabel(20), "20");
  EXPECT_EQ(ChartScale::frequencyLabel(2000), "2k");
}

}  // namespace
}  // namespace orlivo
