/*
 * Checks how the routing levels, phases and mix slots set through Mix reach the store and the
 * frames sent to the processor. Level changes wait on a 100 ms timer per route, while phase and
 * slot changes go out at once. The tests read the same store the model writes, so they can preset
 * masks, slots and routes directly and then compare the frames with exact bytes. Availability is a
 * separate question, answered from the store's masks and input flags without sending anything.
 */
#include "app/model/mix.h"

#include <string>
#include <vector>

#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class MixTest : public testkit::ModelTest {
 protected:
  Mix& mix = the<Mix>();
  DataCenter& store = the<DataCenter>();
};

TEST_F(MixTest, LevelDraggedWithin100MsSendsOneMessageWithTheLastLevel) {
  testkit::NotifyCounter notified(mix);
  // Nine calls, at 0 to 80 ms, leave the clock at 90 ms. The last 10 ms complete the delay counted
  // from the first call, so dragging does not push the message back.
  for (int level = 0; level <= 80; level += 10) {
    mix.setPercentage(0, 2, 5, level);
    scheduler.advance(10);
  }
  EXPECT_EQ(notified.count, 9);
  EXPECT_TRUE(sentHex().empty());
  scheduler.advance(10);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x0D, "00 02 05 50")});
  EXPECT_EQ(mix.percentage(0, 2, 5), 80);
}

TEST_F(MixTest, TwoEntriesOfOneGroupSendOneMessageEach) {
  mix.setPercentage(1, 0, 3, 40);
  mix.setPercentage(1, 0, 4, 60);
  mix.setPercentage(1, 0, 3, 45);
  scheduler.advance(100);
  // The timer belongs to the route, not to the input: output 3 sends its later level 45 (2d),
  // output 4 its own 60 (3c).
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x0D, "01 00 03 2d"),
                                                 appFrame(0x0D, "01 00 04 3c")}));
}

TEST_F(MixTest, MixSlotEntryGoesOutAsDigitalInputWithPhaseBit) {
  mix.inputs(3)[1].phase = 1;
  mix.setPercentage(3, 1, 4, 80);
  scheduler.advance(100);
  // Slot 1 of group 3 travels as input 3 of group 2. The last byte joins the phase bit and the
  // level: 0x80 + 80 (0x50) = d0.
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x0D, "02 03 04 d0")});
}

TEST_F(MixTest, UnknownGroupMeansHighLevel) {
  mix.setPercentage(7, 1, 2, 30);
  EXPECT_EQ(store.activeMode.highLevelRoutes[1][2], 30);
  EXPECT_EQ(mix.percentage(-1, 1, 2), 30);
  // Comparing addresses shows that an unknown group gives the high-level routes themselves, not a
  // copy.
  EXPECT_EQ(mix.values(9).data(), store.activeMode.highLevelRoutes.data());
  scheduler.advance(100);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x0D, "00 01 02 1e")});
}

TEST_F(MixTest, PhaseIsSentAtOnceWithTheEntryOfOutputZero) {
  testkit::NotifyCounter notified(mix);
  mix.setPhase(1, 0, true);  // low-level input 0 feeds output 0 at 100 %
  EXPECT_TRUE(mix.phase(1, 0));
  EXPECT_EQ(notified.count, 1);
  // The phase belongs to the input, but the message describes one route, so output 0 stands in
  // with its level: 0x80 + 100 (0x64) = e4.
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x0D, "01 00 00 e4")});
  mix.setPhase(1, 0, false);
  EXPECT_FALSE(mix.phase(1, 0));
  EXPECT_EQ(sentHex().back(), appFrame(0x0D, "01 00 00 64"));
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

struct AvailabilityCase {
  int group;
  int maskIndex;
  int mask;
  std::vector<int> disabled;
};

class MixAvailability : public MixTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(MixAvailability, InputsFollowTheirGroupsMask) {
  // A clear bit disables the input of that number: with 0x0005 bits 0 and 2 are set, so inputs 1
  // and 3 of group 1 are disabled.
  store.masks[GetParam().maskIndex] = GetParam().mask;
  std::vector<int> disabled;
  for (int input = 0; input < inputCountOfGroup(GetParam().group); ++input) {
    if (mix.isInputDisabled(GetParam().group, input)) {
      disabled.push_back(input);
    }
  }
  EXPECT_EQ(disabled, GetParam().disabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixAvailability,
                         ::testing::Values(AvailabilityCase{0, 0, 0xFFF0, {0, 1, 2, 3}},
                                           AvailabilityCase{1, 2, 0x0005, {1, 3}},
                                           AvailabilityCase{2, 3, 0x0002, {0}},
                                           AvailabilityCase{3, 4, 0x003E, {0}},
                                           // the output mask never disables an input
                                           AvailabilityCase{1, 1, 0x0000, {}}));

TEST_F(MixTest, UnavailableInputIsDisabledWhateverItsMaskSays) {
  store.masks[0] = 0xFFFF;
  store.activeMode.highLevelInputs[6].unavailable = 1;
  EXPECT_TRUE(mix.isInputDisabled(0, 6));
  EXPECT_FALSE(mix.isInputDisabled(0, 5));
}

TEST_F(MixTest, OutputsFollowTheOutputMask) {
  store.masks[1] = 0x00FF;
  EXPECT_FALSE(mix.isOutputDisabled(7));
  EXPECT_TRUE(mix.isOutputDisabled(8));
}

TEST_F(MixTest, SetMixRefusesAnInputThatAlreadyFeedsASlot) {
  // 255 marks a free slot. Input 3 already feeds slot 1, so slot 4 must stay at 255.
  store.activeMode.mixSources = {0, 3, 255, 255, 255, 255};
  testkit::NotifyCounter notified(mix);
  mix.setMix(4, 3);
  EXPECT_EQ(mix.inputOfMix(4), 255);
  EXPECT_EQ(mix.indexOfMix(3), 1);
  EXPECT_EQ(notified.count, 0);
  EXPECT_TRUE(sentHex().empty());
}

TEST_F(MixTest, SetMixFeedsTheSlotAndSendsAllSlots) {
  store.activeMode.mixSources = {0, 3, 255, 255, 255, 255};
  store.activeMode.mixRoutes[4][9] = 70;
  testkit::NotifyCounter notified(mix);
  mix.setMix(4, 9);
  EXPECT_EQ(mix.indexOfMix(9), 4);
  EXPECT_EQ(mix.indexOfMix(12), -1);
  EXPECT_EQ(store.activeMode.mixRoutes[4][9], 70);  // routes are kept
  EXPECT_EQ(notified.count, 1);
  // The frame lists all six slots in order, with ff for a free one; slot 4 now holds 09.
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0xF8, "00 03 ff ff 09 ff")});
}

TEST_F(MixTest, RemoveMixSendsEveryRouteThatWasInUseThenTheSlots) {
  testkit::NotifyCounter notified(mix);
  mix.removeMix(1);  // factory routes of slot 1: outputs 1, 7, 9, 11, 13, 15
  std::vector<std::string> expected;
  for (int output : {1, 7, 9, 11, 13, 15}) {
    expected.push_back(
        appFrame(0x0D, "02 03 " + toHex(Bytes{static_cast<std::uint8_t>(output)}) + " 00"));
  }
  // The slots follow after the routes have been set to zero, with ff in place of slot 1. Routes
  // that were already zero are not sent.
  expected.push_back(appFrame(0xF8, "00 ff 02 03 04 05"));
  EXPECT_EQ(sentHex(), expected);
  EXPECT_EQ(mix.inputOfMix(1), 255);
  EXPECT_EQ(store.activeMode.mixRoutes[1], RouteRow{});
  EXPECT_EQ(notified.count, 1);
}

}  // namespace
}  // namespace orlivo
