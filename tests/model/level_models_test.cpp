// Volume, Mute, Delay, Phase and Noise.
#include <string>
#include <vector>

#include "app/model/delay.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/volume.h"
#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class LevelModelsTest : public testkit::ModelTest {
 protected:
  // Writing through this reference sets up a state without a frame or a notification, so the
  // counts in a test come from the model calls alone.
  DataCenter& store = the<DataCenter>();

  // The MuteMessage frame of one output.
  static std::string muteFrame(int output, int muted) {
    // The payload is the output followed by the flag: output 3 muted gives "03 01". The casts are
    // needed because braces refuse to narrow an int to a byte.
    return appFrame(
        0x03, toHex(Bytes{static_cast<std::uint8_t>(output), static_cast<std::uint8_t>(muted)}));
  }
};

// --- Volume ---

TEST_F(LevelModelsTest, OutputLevelIsKeptInHundredthsAndSentInQuarterSteps) {
  Volume& volume = the<Volume>();
  testkit::NotifyCounter notified(volume);
  volume.setOutput(4, -3.25);
  // The store keeps whole hundredths, so -3.25 becomes -325.
  EXPECT_EQ(store.activeMode.outputVolumes[4], -325);
  EXPECT_DOUBLE_EQ(volume.output(4), -3.25);
  EXPECT_EQ(notified.count, 1);
  scheduler.advance(99);
  EXPECT_TRUE(sentHex().empty());
  scheduler.advance(1);
  // As a signed byte, -13 is 256 - 13 = 243, or f3. The command carries the output: 0x10 + 4 =
  // 0x14.
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x14, "f3")});  // -325 / 25 = -13
}

struct TruncationCase {
  double entered;
  int stored;
};

class VolumeTruncation : public LevelModelsTest,
                         public ::testing::WithParamInterface<TruncationCase> {};

// The fraction is dropped towards zero: 0.259 gives 25 and -0.259 gives -25, not -26. A bare cast
// is not enough, because 4.1 * 100 comes out just below 410 in a double and would be stored as
// 409.
TEST_P(VolumeTruncation, OutputLevelDropsTheFractionOfAHundredth) {
  the<Volume>().setOutput(0, GetParam().entered);
  EXPECT_EQ(store.activeMode.outputVolumes[0], GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, VolumeTruncation,
                         ::testing::Values(TruncationCase{4.1, 410}, TruncationCase{0.259, 25},
                                           TruncationCase{-0.259, -25}, TruncationCase{-0.009, 0},
                                           TruncationCase{20, 2000}));

TEST_F(LevelModelsTest, OutputsHaveTheirOwnTimers) {
  Volume& volume = the<Volume>();
  volume.setOutput(1, -1);
  scheduler.advance(50);
  volume.setOutput(2, -2);
  // Output 1's timer has been running since the start and is not restarted by this call; only the
  // level it will send changes.
  volume.setOutput(1, -1.5);
  scheduler.advance(50);
  // At 100 ms output 1 sends its latest level, -150 / 25 = -6 = fa. Output 2 began at 50 ms, so
  // its -200 / 25 = -8 = f8 follows at 150 ms.
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x11, "fa")});
  scheduler.advance(50);
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x11, "fa"), appFrame(0x12, "f8")}));
}

TEST_F(LevelModelsTest, MasterLevelIsTruncatedAndHasOneTimer) {
  Volume& volume = the<Volume>();
  volume.setMaster(-7.9);
  // Unlike the outputs, the master is kept in whole steps, and dropping the fraction moves -7.9 up
  // to -7.
  EXPECT_EQ(store.activeMode.masterVolume, -7);
  EXPECT_DOUBLE_EQ(volume.master(), -7.0);
  scheduler.advance(60);
  volume.setMaster(-12.5);
  volume.setMaster(3.99);
  // Completes the 100 ms counted from the first call. The message takes the level of that moment,
  // 3.99 cut to 3, and neither -7 nor -12 is sent.
  scheduler.advance(40);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x07, "03")});
  volume.setMaster(-30);
  scheduler.advance(100);
  // -30 as a signed byte is 256 - 30 = 226, or e2.
  EXPECT_EQ(sentHex().back(), appFrame(0x07, "e2"));
  EXPECT_EQ(sentCount(), 2u);
}

// --- Mute ---

TEST_F(LevelModelsTest, MuteIsSentAtOnceAndLeavesSolosAlone) {
  Mute& mute = the<Mute>();
  testkit::NotifyCounter notified(mute);
  store.solos[4] = true;
  mute.set(3, true);
  EXPECT_TRUE(mute.get(3));
  EXPECT_TRUE(mute.getSolo(4));
  mute.set(3, false);
  EXPECT_EQ(sentHex(), (std::vector<std::string>{muteFrame(3, 1), muteFrame(3, 0)}));
  EXPECT_EQ(notified.count, 2);
}

TEST_F(LevelModelsTest, SoloMutesEveryOtherPlayingOutput) {
  Mute& mute = the<Mute>();
  // Outputs 2 and 9 are muted beforehand, so the solo has nothing to change there and must send no
  // frame for them.
  store.mutes[2] = 1;
  store.mutes[9] = 1;
  mute.setSolo(5, true);
  std::vector<std::string> expected;
  for (int i = 0; i < kOutputCount; ++i) {
    if (i != 2 && i != 9 && i != 5) {
      expected.push_back(muteFrame(i, 1));
    }
  }
  // The un-mute of the solo output comes last and is sent even though output 5 was already
  // playing.
  expected.push_back(muteFrame(5, 0));
  EXPECT_EQ(sentHex(), expected);  // 13 outputs muted, then output 5 playing
  EXPECT_TRUE(mute.getSolo(5));
  for (int i = 0; i < kOutputCount; ++i) {
    EXPECT_EQ(mute.get(i), i != 5) << "output " << i;
  }
}

TEST_F(LevelModelsTest, SoloOfAMutedOutputUnmutesIt) {
  Mute& mute = the<Mute>();
  store.mutes.fill(1);
  mute.setSolo(0, true);
  // With all outputs muted there is nothing left to silence, so a single frame is enough.
  EXPECT_EQ(sentHex(), std::vector<std::string>{muteFrame(0, 0)});
  EXPECT_FALSE(mute.get(0));
}

TEST_F(LevelModelsTest, SecondSoloMovesTheFlagAndKeepsTheFirstMuted) {
  Mute& mute = the<Mute>();
  mute.setSolo(5, true);
  // Marks where the second solo's frames begin, so that the first solo's can be skipped below.
  std::size_t afterFirst = sentCount();
  mute.setSolo(6, true);
  EXPECT_TRUE(mute.get(5));
  EXPECT_FALSE(mute.getSolo(5));
  EXPECT_TRUE(mute.getSolo(6));
  EXPECT_FALSE(mute.get(6));
  // Output 5 was the only one playing: it is muted; output 6 is un-muted.
  std::vector<std::string> sent = sentHex();
  EXPECT_EQ(std::vector<std::string>(sent.begin() + afterFirst, sent.end()),
            (std::vector<std::string>{muteFrame(5, 1), muteFrame(6, 0)}));
}

TEST_F(LevelModelsTest, SoloOffOnlyClearsItsFlag) {
  Mute& mute = the<Mute>();
  mute.setSolo(5, true);
  std::size_t afterSolo = sentCount();
  testkit::NotifyCounter notified(mute);
  mute.setSolo(5, false);
  EXPECT_FALSE(mute.getSolo(5));
  // Switching the solo off does not restore the earlier mutes: the outputs it silenced stay
  // silent, and since no output changes, no frame goes out.
  EXPECT_TRUE(mute.get(4));
  EXPECT_EQ(sentCount(), afterSolo);
  EXPECT_EQ(notified.count, 1);
}

TEST_F(LevelModelsTest, AllPlayUnmutesOnlyMutedOutputs) {
  Mute& mute = the<Mute>();
  testkit::NotifyCounter notified(mute);
  // With nothing muted no frame is sent, but listeners are still notified.
  mute.allPlay();
  EXPECT_TRUE(sentHex().empty());
  EXPECT_EQ(notified.count, 1);

  store.mutes[1] = 1;
  store.mutes[14] = 1;
  store.solos[7] = true;
  mute.allPlay();
  EXPECT_EQ(sentHex(), (std::vector<std::string>{muteFrame(1, 0), muteFrame(14, 0)}));
  // All-play also ends a solo, although the frames carry only the two un-mutes.
  EXPECT_FALSE(mute.getSolo(7));
  EXPECT_EQ(notified.count, 2);
}

// --- Delay and Phase ---

TEST_F(LevelModelsTest, DelayIsRoundedAndSentPerOutput100MsLater) {
  Delay& delay = the<Delay>();
  testkit::NotifyCounter notified(delay);
  delay.set({0, 1}, 2.5);
  EXPECT_EQ(store.activeMode.delays[0], 250);
  EXPECT_EQ(store.activeMode.delays[1], 250);
  EXPECT_DOUBLE_EQ(delay.get(1), 2.5);
  // One call for two outputs notifies once, while the sending below is one message per output.
  EXPECT_EQ(notified.count, 1);
  scheduler.advance(99);
  EXPECT_TRUE(sentHex().empty());
  scheduler.advance(1);
  // The delay goes out as two bytes, high byte first: 250 is 00 fa. The command is 0x20 plus the
  // output.
  EXPECT_EQ(sentHex(),
            (std::vector<std::string>{appFrame(0x20, "00 fa"), appFrame(0x21, "00 fa")}));
}

TEST_F(LevelModelsTest, DelayRoundsHalvesAwayFromZero) {
  Delay& delay = the<Delay>();
  // 0.005 is half a hundredth and becomes 1, while 0.0049 becomes 0. Output levels are truncated
  // instead, so the two conversions are not interchangeable.
  delay.set({15}, 0.005);
  EXPECT_EQ(store.activeMode.delays[15], 1);
  delay.set({15}, 0.0049);
  EXPECT_EQ(store.activeMode.delays[15], 0);
  delay.set({15}, 10.0);
  scheduler.advance(100);
  // Three calls within the delay give one message holding the last value, 10.0 = 1000 = 03 e8, for
  // output 15 (0x20 + 15 = 0x2F).
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x2F, "03 e8")});
}

TEST_F(LevelModelsTest, PhaseIsSentAtOnceForEveryOutput) {
  Phase& phase = the<Phase>();
  testkit::NotifyCounter notified(phase);
  phase.set({2, 3}, true);
  EXPECT_TRUE(phase.get(2));
  EXPECT_TRUE(phase.get(3));
  EXPECT_EQ(notified.count, 1);
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x32, "01"), appFrame(0x33, "01")}));
  phase.set({3}, false);
  EXPECT_EQ(sentHex().back(), appFrame(0x33, "00"));
  // Phase has no delayed sending, so no timer may be left behind.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// --- Noise ---

TEST_F(LevelModelsTest, NoiseGateNumberIsLimitedToTheLastGate) {
  EXPECT_EQ(Noise::limitIndex(0), 0);
  EXPECT_EQ(Noise::limitIndex(2), 2);
  EXPECT_EQ(Noise::limitIndex(3), 2);
  Noise& noise = the<Noise>();
  // Gate number 3 lands on gate 2, the last one. Gate 1 keeps its factory -65, and reading gate 3
  // goes through the same limit.
  noise.setValue(3, -70);
  EXPECT_EQ(store.activeMode.noiseGates[2].value, -70);
  EXPECT_EQ(store.activeMode.noiseGates[1].value, -65);
  EXPECT_DOUBLE_EQ(noise.value(3), -70.0);
}

TEST_F(LevelModelsTest, NoiseSwitchesAreSentAtOnceWithAllGates) {
  Noise& noise = the<Noise>();
  testkit::NotifyCounter notified(noise);
  noise.setOn(1, 1);
  noise.setStandby(2, true);
  EXPECT_EQ(noise.isOn(1), 1);
  EXPECT_TRUE(noise.standby(2));
  // Both switches share the flags byte: gate 1 on is 0x02 and gate 2 standby adds 0x20, which
  // gives 22. The threshold -65 is bf as a signed byte.
  EXPECT_EQ(notified.count, 2);
  // Flags, then threshold and time of gates 0, 1, 2 (factory -65 dB, 10 s).
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x0E, "02 bf 0a bf 0a bf 0a"),
                                                 appFrame(0x0E, "22 bf 0a bf 0a bf 0a")}));
}

TEST_F(LevelModelsTest, NoiseThresholdAndTimeAreTruncatedAndCoalescedSeparately) {
  Noise& noise = the<Noise>();
  noise.setValue(0, -70.9);
  noise.setTime(0, 5.9);
  // Falls within the timer the first setValue started, so it replaces -70 without adding a
  // message.
  noise.setValue(0, -80.5);
  EXPECT_DOUBLE_EQ(noise.value(0), -80.0);
  EXPECT_DOUBLE_EQ(noise.time(0), 5.0);
  scheduler.advance(100);
  // One message per timer map, both with the current gates.
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x0E, "00 b0 05 bf 0a bf 0a"),
                                                 appFrame(0x0E, "00 b0 05 bf 0a bf 0a")}));
}

TEST_F(LevelModelsTest, NoiseGatesHaveTheirOwnTimers) {
  Noise& noise = the<Noise>();
  noise.setValue(0, -60);
  noise.setValue(1, -55);
  noise.setValue(3, -90);
  // Gate 3 was limited to gate 2, so this call shares its timer and overwrites -90. Four calls
  // thus give three messages, the last with -60, -55 and -85 as c4, c9 and ab.
  noise.setValue(2, -85);
  scheduler.advance(100);
  EXPECT_EQ(sentCount(), 3u);
  EXPECT_EQ(sentHex().back(), appFrame(0x0E, "00 c4 0a c9 0a ab 0a"));
}

}  // namespace
}  // namespace orlivo
