// The virtual cabin's commands of the built orlivo-tool: cabin-measure and cabin-loop.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/measure/measurement_reader.h"
#include "tests/tools/tool_fixture.h"

namespace orlivo {
namespace {

// A cross build for Windows names the source folder by its Unix path, which Wine shows on drive
// Z: (a path starting with a slash would also read as an option there).
std::string sourceFolder() {
  std::string folder = ORLIVO_SOURCE_DIR;
#ifdef _WIN32
  // Only a path with a leading slash gets the drive; a native Windows path stays as it is.
  if (folder.starts_with('/')) {
    folder = "Z:" + folder;
  }
#endif
  return folder;
}

// Built during static initialisation, which works because sourceFolder depends on a macro and on
// no other global.
const std::string kAssets = sourceFolder() + "/assets/cabin/";

class CabinCommandsTest : public testkit::ToolTest {
 protected:
  std::string write(const std::string& name, const std::string& text) {
    std::string path = tempPath(name);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool opens it. Binary mode keeps line ends as given.
    std::ofstream(pathFromUtf8(path), std::ios::binary) << text;
    return path;
  }

  // Quotes the two asset paths, since the source folder may contain spaces, but appends the
  // options unquoted so that they split into separate arguments.
  static std::string measure(const std::string& options) {
    return "cabin-measure " + testkit::shellQuoted(kAssets + "default-tuning.tuner") + " --cabin " +
           testkit::shellQuoted(kAssets + "default.json") + " " + options;
  }
};

TEST_F(CabinCommandsTest, MeasurePrintsTheGridAsAFileTheReaderReadsBack) {
  const testkit::ToolRun all = tool(measure("--seat driver --seconds 0.5"));
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_TRUE(all.out.starts_with("frequency_hz,level_db\n"));
  // Parsing with the application's own reader shows that the printed text is a valid measurement
  // file.
  const MeasurementRead read = readMeasurement(all.out);
  ASSERT_TRUE(read.ok());
  // Required before the fixed indices below are used.
  ASSERT_EQ(read.points.size(), 1024U);
  EXPECT_NEAR(read.points.front().frequencyHz, 20.0, 1e-6);
  EXPECT_NEAR(read.points.back().frequencyHz, 20000.0, 1e-3);

  // The tweeters alone (outputs 2 and 3, high-passed at 3 kHz) leave the bass 40 dB lower; the
  // same seconds of pink noise measure what the sweep does within a decibel.
  const testkit::ToolRun tweeters =
      tool(measure("--seat driver --seconds 0.5 --output 2 --output 3"));
  const testkit::ToolRun pink = tool(measure("--seat driver --seconds 1 --signal pink"));
  ASSERT_EQ(tweeters.exitCode, 0) << tweeters.err;
  ASSERT_EQ(pink.exitCode, 0) << pink.err;
  const std::vector<MeasuredPoint> high = readMeasurement(tweeters.out).points;
  const std::vector<MeasuredPoint> noise = readMeasurement(pink.out).points;
  ASSERT_EQ(high.size(), 1024U);
  ASSERT_EQ(noise.size(), 1024U);
  // The 1024 points are spaced evenly in logarithm from 20 Hz to 20 kHz, so point i lies at 20 *
  // 1000^(i / 1023). Index 238 gives 99.8 Hz and index 890 gives 8.1 kHz; another grid size would
  // need new indices.
  const std::size_t at100Hz = 238;  // 99.8 Hz
  const std::size_t at8kHz = 890;   // 8.1 kHz
  EXPECT_LT(high[at100Hz].levelDb, read.points[at100Hz].levelDb - 40.0);
  // Up here the tweeters supply nearly all of the level, so leaving out the other outputs changes
  // little.
  EXPECT_NEAR(high[at8kHz].levelDb, read.points[at8kHz].levelDb, 1.0);
  for (std::size_t i : {at100Hz, at8kHz}) {
    EXPECT_NEAR(noise[i].levelDb, read.points[i].levelDb, 1.0) << noise[i].frequencyHz;
  }
}

TEST_F(CabinCommandsTest, BadInputIsOneLineNamingTheFile) {
  const std::string cabin = kAssets + "default.json";
  const std::string preset = kAssets + "default-tuning.tuner";
  const std::string broken = write("broken.json", "{\"speakers\": [");
  // A cabin whose only loudspeaker is on output 3, used by the last case below.
  const std::string unrouted =
      write("unrouted.json", "{\"speakers\": [{\"output\": 3, \"response\": \"" + kAssets +
                                 "front-tweeter.txt\", \"distances_cm\": {\"driver\": 100}}]}");
  // Each case pairs the arguments with the start of the expected message, which names the file at
  // fault. An empty message marks a case that must succeed: there output 3 has a loudspeaker, and
  // asking for output 7 as well, which has none, is no error.
  const std::pair<std::string, std::string> cases[] = {
      {measure("--seat rear"), cabin + ": no seat \"rear\" (the seats: driver, passenger)"},
      {"cabin-measure " + testkit::shellQuoted(preset) + " --cabin " +
           testkit::shellQuoted(broken) + " --seat driver",
       broken + ": not a JSON document"},
      {"cabin-measure " + testkit::shellQuoted(preset) + " --cabin " +
           testkit::shellQuoted(kAssets + "none.json") + " --seat driver",
       kAssets + "none.json: cannot read the file"},
      {"cabin-measure " + testkit::shellQuoted(cabin) + " --cabin " + testkit::shellQuoted(cabin) +
           " --seat driver",
       cabin + ": "},
      {measure("--seat driver --output 9"), cabin + ": no loudspeaker plays"},
      {"cabin-measure " + testkit::shellQuoted(preset) + " --cabin " +
           testkit::shellQuoted(unrouted) + " --seat driver --mode 0 --output 3 --output 7",
       ""},
  };
  for (const auto& [arguments, message] : cases) {
    const testkit::ToolRun run = tool(arguments);
    if (message.empty()) {
      EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.err;
      continue;
    }
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
    // Searching for the beginning is enough, so a case may give just the file name and leave the
    // reason open.
    EXPECT_NE(run.err.find("orlivo-tool: " + message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // Values the options do not accept, such as output 16 and mode 6, each one past the last index.
  // Only the exit code is checked.
  for (const char* option : {"--signal chirp", "--seconds 0.1", "--output 16", "--mode 6"}) {
    // The space after the seat separates it from the option added behind.
    EXPECT_EQ(tool(measure("--seat driver ") + option).exitCode, 2) << option;
  }
}

TEST_F(CabinCommandsTest, TheLoopBringsAWooferCloserToItsTarget) {
  const testkit::ToolRun run =
      tool("cabin-loop " + testkit::shellQuoted(kAssets + "default-tuning.tuner") + " --cabin " +
           testkit::shellQuoted(kAssets + "default.json") +
           " --seat passenger --output 1 --seconds 0.5");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json out = nlohmann::json::parse(run.out);
  EXPECT_EQ(out["seat"], "passenger");
  // One output was asked for, so one entry is expected, and the next line relies on it.
  ASSERT_EQ(out["outputs"].size(), 1U);
  const nlohmann::json& woofer = out["outputs"][0];
  EXPECT_EQ(woofer["passBandHz"], nlohmann::json::array({50.0, 3000.0}));
  // Makes sure there is a real error to correct; otherwise the comparison with a quarter of it
  // would say little.
  EXPECT_GT(woofer["rmsBeforeDb"].get<double>(), 1.5);
  EXPECT_LT(woofer["rmsAfterDb"].get<double>(), woofer["rmsBeforeDb"].get<double>() / 4);
  // What was measured after is what the fit predicted.
  EXPECT_NEAR(woofer["rmsAfterDb"].get<double>(), woofer["predictedAfterDb"].get<double>(), 0.2);
  // The improvement has to come from equalizer bands that were actually set.
  EXPECT_GT(woofer["bandsUsed"].get<int>(), 0);
}

}  // namespace
}  // namespace orlivo
