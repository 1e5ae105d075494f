/*
 * Runs the tool's align and copy commands as a user would and checks exit code, output and written
 * file. For align, the printed JSON is compared with delays worked out by hand. For copy, the test
 * prepares a preset from its own store, lets the tool write a second file and loads that back into
 * the same store for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/presets/config.h"
#include "app/presets/preset_files.h"
#include "app/store/data_center.h"
#include "tests/support/the.h"
#include "tests/tools/tool_fixture.h"

namespace orlivo {
namespace {

using nlohmann::json;
using testkit::ToolRun;

class AlignCommandsTest : public testkit::ToolTest {
 protected:
  // Expects a usage error: exit 2 and exactly one line on stderr, nothing on stdout.
  void expectRefused(const std::string& arguments) {
    ToolRun run = tool(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
    // Counting line ends catches a second message as well as a missing one.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << run.err;
  }
};

TEST_F(AlignCommandsTest, AlignPrintsTheDelayTheStoredStepsAndTheLimitPerOutput) {
  // Output 0 farthest; 1 at 68 cm nearer; 2 at 1.7 cm nearer (2.5 steps); 3 at 800 cm nearer.
  ToolRun run = tool("align --distances 900,832,898.3,100,,,,,,,,,,,,");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Parsing without exceptions turns bad output into a value that is no array, so the next line
  // reports it as a test failure.
  json outputs = json::parse(run.out, nullptr, false);
  ASSERT_TRUE(outputs.is_array());
  ASSERT_EQ(outputs.size(), 16u);
  EXPECT_EQ(
      outputs[0],
      (json{{"output", 0}, {"inUse", true}, {"delayMs", 0.0}, {"stored", 0}, {"limited", false}}));
  // 68 cm take 2 ms, hence 34 cm per ms, and 100 stored steps make one step 0.02 ms. For output 2,
  // 1.7 cm are 0.05 ms or 2.5 steps, rounded up to 3, and the delay printed is that of the rounded
  // steps, 0.06. For output 3, 800 cm would need about 23.5 ms and stop at the limit of 20 ms,
  // 1000 steps.
  EXPECT_EQ(outputs[1]["delayMs"], 2.0);
  EXPECT_EQ(outputs[1]["stored"], 100);
  EXPECT_EQ(outputs[2]["delayMs"], 0.06);
  EXPECT_EQ(outputs[2]["stored"], 3);
  EXPECT_EQ(outputs[3]["delayMs"], 20.0);
  EXPECT_EQ(outputs[3]["stored"], 1000);
  EXPECT_EQ(outputs[3]["limited"], true);
  // An empty entry marks an output as not in use, and its object has no delay fields.
  EXPECT_EQ(outputs[4], (json{{"output", 4}, {"inUse", false}}));
}

TEST_F(AlignCommandsTest, BadInputIsOneLineAndExitTwo) {
  expectRefused("align --distances 1,2,3");  // too few entries
  expectRefused("align --distances 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
  expectRefused("align --distances 1,x,,,,,,,,,,,,,,");    // not a number
  expectRefused("align --distances 1001,,,,,,,,,,,,,,,");  // beyond 10 m
  expectRefused("align --distances -1,,,,,,,,,,,,,,,");
  expectRefused("copy " + tempPath("missing.tuner") + " --mode 0 --from 1 --to 2 --out " +
                tempPath("o.tuner"));
  expectRefused("copy a.tuner --mode 0 --from 1 --to 16 --out b.tuner");
  expectRefused("copy a.tuner --mode 0 --from 1 --to 2 --what eq,bass --out b.tuner");
}

TEST_F(AlignCommandsTest, CopyWritesThePresetWithTheChosenValuesCopiedInOneMode) {
  DataCenter& store = the<DataCenter>();
  ModeModel& source = store.modes[3];
  source.eqBands[1][6] = {1, 420, 1234, 33};
  source.crossOvers[1] = {100, -18, 8000, -36};
  source.outputVolumes[1] = -500;
  source.phases[1] = 1;
  source.delays[1] = 77;
  const std::string in = tempPath("in.tuner");
  ASSERT_TRUE(the<PresetFiles>().saveNow(in).ok());
  // A full copy, needed because loading the tool's file later overwrites the store.
  const DataCenter before = store;

  const std::string out = tempPath("out.tuner");
  ToolRun run =
      tool("copy " + in + " --mode 3 --from 1 --to 4,12 --what eq,phase,delay --out " + out);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(json::parse(run.out, nullptr, false),
            (json{{"copied", {4, 12}}, {"skipped", json::array()}}));

  ASSERT_TRUE(the<PresetFiles>().load(out, 0).ok());
  const ModeModel& copied = store.modes[3];
  for (int to : {4, 12}) {
    EXPECT_EQ(copied.eqBands[to], source.eqBands[1]);
    EXPECT_EQ(copied.phases[to], 1);
    EXPECT_EQ(copied.delays[to], 77);
    // The source's crossover and volume were changed too, so copying more than was asked for would
    // show here.
    EXPECT_EQ(copied.crossOvers[to], before.modes[3].crossOvers[to]);  // not chosen
    EXPECT_EQ(copied.outputVolumes[to], before.modes[3].outputVolumes[to]);
  }
  // Output 5 lies between the two targets but was not named.
  EXPECT_EQ(copied.phases[5], before.modes[3].phases[5]);
  EXPECT_EQ(store.modes[2], before.modes[2]);  // other modes untouched
}

}  // namespace
}  // namespace orlivo
