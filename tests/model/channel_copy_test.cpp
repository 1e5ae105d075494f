#include "app/model/channel_copy.h"

#include <string>
#include <vector>

#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class ChannelCopyTest : public testkit::ModelTest {
 protected:
  DataCenter& store = the<DataCenter>();
  ModeModel& mode = store.activeMode;

  // Output 2 differs from the factory in every value a copy carries.
  void setUpSource() {
    mode.eqBands[2][4] = {1, -350, 777, 17};
    mode.crossOvers[2] = {80, -12, 5000, -24};
    mode.outputVolumes[2] = -325;
    mode.phases[2] = 1;
    mode.delays[2] = 150;
  }

  std::vector<int> sentCodes() const {
    std::vector<int> codes;
    for (std::size_t n = 0; n < sentCount(); ++n) {
      codes.push_back(codeOf(n));
    }
    return codes;
  }
};

struct CopyKindCase {
  const char* name;
  CopyChoice choice;
  // Codes sent for target 5 then target 9, in order, after the coalescing timers fired.
  std::vector<int> codes;
};

class CopyKind : public ChannelCopyTest, public ::testing::WithParamInterface<CopyKindCase> {};

TEST_P(CopyKind, CopiesOnlyTheChosenValuesAndSendsTheirMessages) {
  setUpSource();
  const ModeModel before = mode;
  const CopyChoice& choice = GetParam().choice;
  CopyOutcome outcome = the<ChannelCopy>().copy(2, {9, 5, 2}, choice);
  EXPECT_EQ(outcome.copied, (OutputList{5, 9}));
  EXPECT_TRUE(outcome.skipped.empty());
  for (int to : {5, 9}) {
    EXPECT_EQ(mode.eqBands[to] == mode.eqBands[2], choice.bands) << to;
    EXPECT_EQ(mode.crossOvers[to] == mode.crossOvers[2], choice.crossOver) << to;
    EXPECT_EQ(mode.outputVolumes[to] == -325, choice.level) << to;
    EXPECT_EQ(mode.phases[to] == 1, choice.phase) << to;
    EXPECT_EQ(mode.delays[to] == 150, choice.delay) << to;
  }
  EXPECT_EQ(mode.eqBands[7], before.eqBands[7]);
  scheduler.advance(100);
  EXPECT_EQ(sentCodes(), GetParam().codes);

  // The preset form changes the same values and sends nothing more.
  ModeModel stored = before;
  copyInMode(store, stored, 2, {5, 9}, choice);
  EXPECT_EQ(stored, mode);
}

// Whole-channel gain 0x40+o, frequency 0x80+o and Q 0x70+o are sent at once; the crossover (0x51,
// one per differing field), level (0x10+o) and delay (0x20+o) after their 100 ms timers; the
// polarity (0x30+o) at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyKind,
    ::testing::Values(CopyKindCase{"bands", {.bands = true}, {0x45, 0x85, 0x75, 0x49, 0x89, 0x79}},
                      CopyKindCase{"crossOver", {.crossOver = true}, std::vector<int>(8, 0x51)},
                      CopyKindCase{"level", {.level = true}, {0x15, 0x19}},
                      CopyKindCase{"phase", {.phase = true}, {0x35, 0x39}},
                      CopyKindCase{"delay", {.delay = true}, {0x25, 0x29}},
                      CopyKindCase{"all",
                                   {true, true, true, true, true},
                                   {0x45, 0x85, 0x75, 0x49, 0x89, 0x79, 0x35, 0x39, 0x51, 0x51,
                                    0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x15, 0x25, 0x19, 0x29}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelCopyTest, EqualValuesSendNothingAndTheFramesCarryTheCopiedValues) {
  setUpSource();
  mode.delays[6] = 150;
  the<ChannelCopy>().copy(2, {6}, {.delay = true});
  scheduler.advance(1000);
  EXPECT_TRUE(sentHex().empty());

  the<ChannelCopy>().copy(2, {6}, {.crossOver = true, .phase = true});
  scheduler.advance(100);
  // Polarity at once; then one CrossOverMessage per changed field, each the whole crossover.
  const std::string crossOver = appFrame(0x51, "06 00 50 f4 13 88 e8");
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x36, "01"), crossOver, crossOver,
                                                 crossOver, crossOver}));
}

TEST_F(ChannelCopyTest, AbsentOutputsAndOutputsWithTooFewBandsAreSkipped) {
  setUpSource();
  mode.eqBands[2][5].active = 1;  // two bands in use on the source
  store.masks[1] = 0xFFFF & ~(1 << 8);
  store.eqValidNumbers[10] = 1;
  CopyOutcome outcome = the<ChannelCopy>().copy(2, {8, 10, 11}, {.bands = true, .level = true});
  EXPECT_EQ(outcome.copied, OutputList{11});
  EXPECT_EQ(outcome.skipped, (OutputList{8, 10}));
  EXPECT_NE(mode.outputVolumes[8], -325);
  EXPECT_NE(mode.outputVolumes[10], -325);
  // Without the bands, output 10 can take the level.
  outcome = the<ChannelCopy>().copy(2, {8, 10}, {.level = true});
  EXPECT_EQ(outcome.copied, OutputList{10});
  EXPECT_EQ(outcome.skipped, OutputList{8});
}

}  // namespace
}  // namespace orlivo
