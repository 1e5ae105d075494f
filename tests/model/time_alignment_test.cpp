#include "app/model/time_alignment.h"

#include <string>
#include <vector>

#include "app/model/delay.h"
#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// Output 0 at the seat's farthest speaker, output 1 at `distance`; the rest not in use.
struct AlignCase {
  double farthest;
  double distance;
  int steps;
  bool limited;
};

class AlignmentRule : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignmentRule, NearerSpeakersWaitTheDistanceDifferenceOver34CmPerMs) {
  SeatDistanceList distances{};
  distances[0] = GetParam().farthest;
  distances[1] = GetParam().distance;
  AlignedDelayList delays = alignDelays(distances);
  EXPECT_EQ(delays[0], (AlignedDelay{true, 0, false}));
  EXPECT_EQ(delays[1], (AlignedDelay{true, GetParam().steps, GetParam().limited}));
  for (int o = 2; o < kOutputCount; ++o) {
    EXPECT_FALSE(delays[o].inUse) << o;
  }
}

// One step is 0.02 ms = 0.68 cm; half a step (0.34 cm) rounds up.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignmentRule,
    ::testing::Values(AlignCase{300, 300, 0, false},      // equal distances: no delay
                      AlignCase{300, 299.7, 0, false},    // 0.3 cm = 0.44 step
                      AlignCase{300, 299.6, 1, false},    // 0.4 cm = 0.59 step
                      AlignCase{300, 299, 1, false},      // 1 cm = 1.47 steps -> 0.02 ms
                      AlignCase{300, 298.4, 2, false},    // 1.6 cm = 2.35 steps
                      AlignCase{300, 298.3, 3, false},    // 1.7 cm = exactly 2.5 steps
                      AlignCase{300, 266, 50, false},     // 34 cm = 1 ms
                      AlignCase{700, 20, 1000, false},    // 680 cm = exactly 20 ms
                      AlignCase{700, 19.7, 1000, false},  // 680.3 cm rounds to 20.00 ms
                      AlignCase{700, 19.6, 1000, true},   // 680.4 cm would be 20.02 ms
                      AlignCase{1000, 0, 1000, true}));   // 29.41 ms

TEST(AlignmentRuleTable, FarthestInUseSetsTheReferenceAndUnusedOutputsAreIgnored) {
  SeatDistanceList distances{};
  distances[3] = 120;
  distances[7] = 188;
  distances[9] = 150.5;  // one decimal counts: 37.5 cm = 55.15 steps
  AlignedDelayList delays = alignDelays(distances);
  EXPECT_EQ(delays[7].steps, 0);
  EXPECT_EQ(delays[3].steps, 100);  // 68 cm = 2 ms
  EXPECT_EQ(delays[9].steps, 55);
  EXPECT_DOUBLE_EQ(delays[3].milliseconds(), 2.0);
  EXPECT_DOUBLE_EQ(delays[9].milliseconds(), 1.1);
  EXPECT_FALSE(delays[0].inUse);
  EXPECT_TRUE(limitedOutputs(delays).empty());
  EXPECT_EQ(alignDelays(SeatDistanceList{}), AlignedDelayList{});
}

class ApplyAlignmentTest : public testkit::ModelTest {
 protected:
  DataCenter& store = the<DataCenter>();
};

TEST_F(ApplyAlignmentTest, SendsOneDelayMessagePerChangedOutputAndLeavesUnusedOutputsAlone) {
  store.activeMode.delays = {};
  store.activeMode.delays[2] = 100;  // already right
  store.activeMode.delays[5] = 333;  // not in use: must stay
  SeatDistanceList distances{};
  distances[0] = 900;
  distances[1] = 100;    // 800 cm: limited to 20 ms
  distances[2] = 832;    // 68 cm: 2 ms, unchanged
  distances[4] = 865.9;  // 34.1 cm: 50.15 -> 50 steps
  AlignedDelayList delays = alignDelays(distances);
  EXPECT_EQ(limitedOutputs(delays), std::vector<int>{1});
  testkit::NotifyCounter notified(the<Delay>());
  EXPECT_EQ(applyAlignment(the<Delay>(), delays), (std::vector<int>{1, 4}));
  EXPECT_EQ(store.activeMode.delays[1], 1000);
  EXPECT_EQ(store.activeMode.delays[2], 100);
  EXPECT_EQ(store.activeMode.delays[4], 50);
  EXPECT_EQ(store.activeMode.delays[5], 333);
  EXPECT_EQ(notified.count, 2);
  scheduler.advance(100);
  // DelayMessage: code 0x20 + output, the stored steps as a word.
  EXPECT_EQ(sentHex(),
            (std::vector<std::string>{appFrame(0x21, "03 e8"), appFrame(0x24, "00 32")}));
}

}  // namespace
}  // namespace orlivo
