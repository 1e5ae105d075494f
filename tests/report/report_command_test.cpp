/*
 * Runs the report command of orlivo-tool as a separate command and judges it by exit code, error
 * text and the files it leaves. A test fills the shared DataCenter through savePreset(), which
 * stores it as a preset file, and then hands only that file's path to the tool. PDFs are turned
 * back into text with pdftotext, so an expected string must have been written as real text and not
 * as a picture. The failing runs check that neither a PDF nor an HTML page is left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/presets/preset_files.h"
#include "app/store/data_center.h"
#include "tests/report/report_fixture.h"
#include "tests/support/the.h"
#include "tests/tools/tool_fixture.h"

namespace orlivo {
namespace {

using testkit::ToolRun;

// orlivo-tool report end to end: the PDF's text as a PDF reader extracts it (pdftotext).
class ReportCommandTest : public testkit::ToolTest {
 protected:
  // A two-way front and a subwoofer in stored mode 1: routed, equalised, delayed, one output
  // with a Chinese name.
  std::string savePreset() {
    // The store is filled before saveNow(), which is given nothing but a path. Slot 1 is the one
    // the tests ask for with --mode 1.
    DataCenter& d = the<DataCenter>();
    ModeModel& m = d.modes[1];
    m = testkit::unroutedMode();
    // Rows are inputs and columns are outputs, in percent: the first input feeds outputs 1 and 3
    // fully, the second feeds 2 and 4, and both feed the fifth at 50.
    m.highLevelRoutes[0] = {100, 0, 100, 0, 50};
    m.highLevelRoutes[1] = {0, 100, 0, 100, 50};
    // Delays count steps of 0.02 ms and volumes hundredths of a dB, so 73 is 1.46 ms and -600 is
    // -6.00 dB.
    m.delays = {73, 61, 70, 58, 0};
    m.outputVolumes = {-600, -650, -200, -250, 300};
    m.phases[4] = 1;
    // High-pass frequency and slope, then low-pass frequency and slope. A slope of 0 means that
    // side is off, whatever its frequency.
    m.crossOvers[0] = m.crossOvers[1] = {3500, -24, 20000, 0};
    m.crossOvers[2] = m.crossOvers[3] = {80, -12, 3500, -24};
    m.crossOvers[4] = {20, 0, 80, -24};
    // In use, gain in hundredths of a dB, frequency in Hz, Q in tenths: 30 is a Q of 3.0.
    m.eqBands[0][20] = {1, -300, 5000, 30};
    m.eqBands[2][10] = {1, -450, 250, 14};
    m.eqBands[4][3] = {1, -350, 45, 50};
    d.outputNames = {"Tweeter L", "Tweeter R", "中音左", "Mid R", "Sub"};
    std::string path = tempPath("front.tuner");
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(the<PresetFiles>().saveNow(path).ok());
    return path;
  }

  // The text of the PDF at path, pages separated by form feeds.
  std::string pdfText(const std::string& path) {
    const std::string out = tempPath("pdf.txt");
    const int code = testkit::runShell("pdftotext -enc UTF-8 " + testkit::shellQuoted(path) + " " +
                                       testkit::shellQuoted(out));
    EXPECT_EQ(code, 0) << "pdftotext (poppler-utils) is needed: bash scripts/setup";
    return testkit::readText(out);
  }

  // Looks at the folder's direct entries only, not inside subfolders.
  std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(ReportCommandTest, PdfCarriesEveryOutputsNameAndDelayAsText) {
  const std::string preset = savePreset();
  const std::string pdf = tempPath("report.pdf");
  const std::string html = tempPath("report.html");
  ToolRun run = tool("report " + testkit::shellQuoted(preset) + " --mode 1 --pdf " +
                     testkit::shellQuoted(pdf) + " --html " + testkit::shellQuoted(html) +
                     " --title \"Golf VII\" --notes \"Tweeters aimed at the driver\"");
  // Fatal, since the checks below read files that exist only after a successful run.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string text = pdfText(pdf);
  struct Expected {
    const char* name;
    const char* delay;
  };
  // Each delay is steps * 0.02 ms, then * 34 cm: 61 steps give 1.22 ms and 41.48 cm, printed as
  // 41.5.
  const Expected outputs[] = {{"Tweeter L", "1.46 ms / 49.6 cm"},
                              {"Tweeter R", "1.22 ms / 41.5 cm"},
                              {"中音左", "1.40 ms / 47.6 cm"},
                              {"Mid R", "1.16 ms / 39.4 cm"},
                              {"Sub", "0.00 ms / 0.0 cm"}};
  for (const Expected& output : outputs) {
    EXPECT_NE(text.find(output.name), std::string::npos) << output.name;
    EXPECT_NE(text.find(output.delay), std::string::npos) << output.delay;
  }
  // MODE 2 is index 1 counted from one, -4.50 dB is the band of -450 on the third output, and
  // "inverted" comes from the fifth output's phase.
  for (const char* part : {"Golf VII", "MODE 2", "Tweeters aimed at the driver", "-4.50 dB",
                           "3500 Hz, -24 dB/oct", "inverted", "Sum of the routed outputs"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  const std::string page = testkit::readText(html);
  EXPECT_NE(page.find("1.46 ms / 49.6 cm"), std::string::npos);
  EXPECT_NE(page.find("<svg "), std::string::npos);
}

TEST_F(ReportCommandTest, ChineseReportOnLetterPaper) {
  const std::string preset = savePreset();
  // The non-ASCII file name also has to survive the shell and the tool's argument handling.
  const std::string pdf = tempPath("报告.pdf");
  ToolRun run = tool("report " + testkit::shellQuoted(preset) +
                     " --mode 1 --lang zh --paper letter --pdf " + testkit::shellQuoted(pdf));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = pdfText(pdf);
  for (const char* part : {"调音报告", "模式2", "输出1", "延时", "中音左", "1.46 ms / 49.6 cm"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  const std::string info = tempPath("info.txt");
  ASSERT_EQ(
      testkit::runShell("pdfinfo " + testkit::shellQuoted(pdf) + " >" + testkit::shellQuoted(info)),
      0);
  // Letter is 8.5 x 11 inches, at 72 points per inch 612 x 792.
  EXPECT_NE(testkit::readText(info).find("612 x 792 pts (letter)"), std::string::npos);
}

TEST_F(ReportCommandTest, DamagedPresetOrUnwritableTargetWritesNothing) {
  const std::string preset = savePreset();
  const std::string damaged = tempPath("damaged.tuner");
  {
    // The inner block closes the stream, so the bytes are on disk before the tool opens the file.
    std::string bytes = testkit::readText(preset);
    std::ofstream out(pathFromUtf8(damaged), std::ios::binary);
    // The case depends on a preset being longer than 9000 bytes; substr() would copy a shorter one
    // whole, and the report would then succeed.
    out << bytes.substr(0, 9000);
  }
  const std::string folder = tempPath("out");
  std::filesystem::create_directories(pathFromUtf8(folder));
  struct Case {
    std::string preset;
    std::string pdf;
  };
  // In the last case the HTML target is writable and only the PDF's is not, so an HTML page
  // written on its own would show up in the folder.
  const Case cases[] = {
      {damaged, folder + "/report.pdf"},
      {tempPath("missing.tuner"), folder + "/report.pdf"},
      {preset, folder + "/no/such/folder/report.pdf"},
  };
  for (const Case& c : cases) {
    ToolRun run =
        tool("report " + testkit::shellQuoted(c.preset) + " --pdf " + testkit::shellQuoted(c.pdf) +
             " --html " + testkit::shellQuoted(folder + "/report.html"));
    EXPECT_EQ(run.exitCode, 2) << c.preset << " -> " << c.pdf;
    EXPECT_EQ(run.err.rfind("orlivo-tool: ", 0), 0u) << run.err;
    // The first newline must be the last character. An empty text would pass here, as both sides
    // wrap to the same value, but the prefix check above catches it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_TRUE(leftovers(folder).empty()) << c.preset << " -> " << c.pdf;
  }
}

TEST_F(ReportCommandTest, OptionsOutsideTheirRangesAreRefused) {
  const std::string preset = savePreset();
  // Modes are numbered 0 to 5 on the command line, so 6 is the first value past the end.
  for (const char* options : {"--mode 6", "--lang fr", "--paper a3"}) {
    ToolRun run = tool("report " + testkit::shellQuoted(preset) + " " + options + " --pdf " +
                       testkit::shellQuoted(tempPath("r.pdf")));
    EXPECT_EQ(run.exitCode, 2) << options;
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(tempPath("r.pdf")))) << options;
  }
}

}  // namespace
}  // namespace orlivo
