// The measurement commands of the built orlivo-tool: measure-show and autoeq.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/tools/tool_fixture.h"

namespace orlivo {
namespace {

// A response with a 6 dB peak at 1 kHz and a 4 dB dip at 200 Hz, from 50 Hz to 15 kHz, as a
// measurement program's text export.
std::string peakyExport() {
  std::ostringstream text;
  text << "* Freq(Hz) SPL(dB) Phase(degrees)\r\n";
  // Steps of 1/24 octave from 50 Hz give 198 rows. The last lies near 14.8 kHz, because the next
  // step would pass 15 kHz.
  for (double f = 50.0; f <= 15000.0; f *= std::exp2(1.0 / 24.0)) {
    // Bell curves over octaves: the peak falls to 1/e of its height 0.3 octaves from 1 kHz, the
    // dip 0.5 octaves from 200 Hz. On the base of 80 dB that makes about 86 dB at the peak and 76
    // dB in the dip.
    const double peak = 6.0 * std::exp(-std::pow(std::log2(f / 1000.0) / 0.3, 2));
    const double dip = -4.0 * std::exp(-std::pow(std::log2(f / 200.0) / 0.5, 2));
    text << f << " " << 80.0 + peak + dip << " 0\r\n";
  }
  return text.str();
}

class MeasureCommandsTest : public testkit::ToolTest {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    std::string path = tempPath(name);
    // The unnamed stream is closed at the end of the statement, before the tool reads the file;
    // binary mode leaves the CRLF line ends unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(MeasureCommandsTest, MeasureShowPrintsTheGridWithEmptyLevelsOutsideTheRange) {
  const testkit::ToolRun run = tool("measure-show " + write("m.txt", peakyExport()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "frequency_hz,level_db");
  int rows = 0;
  int empty = 0;
  while (std::getline(lines, line)) {
    ++rows;
    const double f = std::stod(line.substr(0, line.find(',')));
    // A row without a level ends in its comma.
    const bool hasLevel = line.back() != ',';
    if (f < 50.0 || f > 15000.0) {
      EXPECT_FALSE(hasLevel) << line;
    } else if (f < 14500.0) {
      // Points between 14.5 and 15 kHz are left unchecked, since the export's last row falls
      // inside that stretch.
      EXPECT_TRUE(hasLevel) << line;
    }
    empty += hasLevel ? 0 : 1;
  }
  EXPECT_EQ(rows, 1024);
  // Without this, a file that covered the whole grid would pass without testing the empty levels.
  EXPECT_GT(empty, 0);
}

TEST_F(MeasureCommandsTest, AutoEqPrintsBandsAndErrorsBeforeAndAfter) {
  const testkit::ToolRun run = tool("autoeq " + write("m.txt", peakyExport()) +
                                    " --range 50:15000 --bands 12 --max-boost 3 --smoothing 1/12");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json out = nlohmann::json::parse(run.out);
  ASSERT_TRUE(out["bands"].is_array());
  EXPECT_EQ(out["bandsUsed"], out["bands"].size());
  EXPECT_GE(out["bandsUsed"].get<int>(), 2);
  for (const auto& band : out["bands"]) {
    // Indices start at 0, so a limit of 12 bands allows 0 to 11.
    EXPECT_LT(band["band"].get<int>(), 12);
    // The dip is 4 dB deep, more than the boost allowed, so the cap matters for this measurement.
    EXPECT_LE(band["gainDb"].get<double>(), 3.0);
    EXPECT_TRUE(band["frequencyHz"].is_number_integer());
  }
  // The peak can be cut in full, so the remaining error should fall below half even with the boost
  // capped.
  EXPECT_LT(out["after"]["rmsDb"].get<double>(), out["before"]["rmsDb"].get<double>() / 2);
  EXPECT_LT(out["after"]["maxDb"].get<double>(), out["before"]["maxDb"].get<double>());
}

TEST_F(MeasureCommandsTest, AutoEqTakesAHouseCurveOrATargetFile) {
  const std::string measurement = write("m.txt", peakyExport());
  const testkit::ToolRun house =
      tool("autoeq " + measurement + " --bass-shelf 6@100 --tilt -3 --range 50:15000");
  // For the house curve, only acceptance of the options is checked, not the resulting bands.
  ASSERT_EQ(house.exitCode, 0) << house.err;
  // The measurement as its own target: nothing to correct (but the chart's tiny offsets).
  const testkit::ToolRun self = tool("autoeq " + measurement + " --target " + measurement);
  ASSERT_EQ(self.exitCode, 0) << self.err;
  const nlohmann::json out = nlohmann::json::parse(self.out);
  EXPECT_NEAR(out["before"]["rmsDb"].get<double>(), 0.0, 1e-4);
  EXPECT_EQ(out["bandsUsed"], 0);
}

TEST_F(MeasureCommandsTest, BadInputIsOneLineOnStderrAndExitCode2) {
  const std::string good = write("good.txt", peakyExport());
  const std::string bad = write("bad.txt", "20 71\n1000 8O\n");
  // Each case pairs the arguments with a piece of text the message must contain. The range from 16
  // kHz is valid in itself but lies above the last measured point, and 37 bands is one more than
  // an output has.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"measure-show " + bad, "line 2: \"8O\" is not a number"},
      {"autoeq " + bad, "line 2"},
      {"autoeq " + good + " --target " + bad, "line 2"},
      {"autoeq " + tempPath("missing.txt"), "cannot read"},
      {"autoeq " + good + " --range 2000:200", "--range"},
      {"autoeq " + good + " --range 16000:20000", "no point"},
      {"autoeq " + good + " --smoothing 1/5", "--smoothing"},
      {"autoeq " + good + " --bass-shelf 6", "--bass-shelf"},
      {"autoeq " + good + " --bands 37", "--bands"},
  };
  for (const auto& [arguments, expected] : cases) {
    const testkit::ToolRun run = tool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.err.find(expected), std::string::npos) << arguments << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << arguments;
  }
}

}  // namespace
}  // namespace orlivo
