// FrequencyMix, Source and Effect: the small routing models that send at once.
#include <string>
#include <vector>

#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/source.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class RoutingModelsTest : public testkit::ModelTest {
 protected:
  // The tests set up and check the working copy and the stored modes here directly, beside what
  // the models report.
  DataCenter& store = the<DataCenter>();
};

TEST_F(RoutingModelsTest, FrequencyMixLevelsAreTruncatedAndSentAtOnce) {
  FrequencyMix& fm = the<FrequencyMix>();
  testkit::NotifyCounter notified(fm);
  fm.setFront(45.9);
  // The fraction is cut off, not rounded: 80.2 becomes 80, as 45.9 became 45 above.
  fm.setRear(80.2);
  EXPECT_DOUBLE_EQ(fm.front(), 45.0);
  EXPECT_DOUBLE_EQ(fm.rear(), 80.0);
  EXPECT_EQ(notified.count, 2);
  // Each frame carries the on flag and both levels. 0x2d is front 45; the first frame still has
  // the initial rear level 0x32, or 50, and the second has 0x50, or 80.
  EXPECT_EQ(sentHex(),
            (std::vector<std::string>{appFrame(0xF2, "00 2d 32"), appFrame(0xF2, "00 2d 50")}));
}

TEST_F(RoutingModelsTest, FrequencyMixTurnKeepsLevelsAndNewTurnClearsThem) {
  FrequencyMix& fm = the<FrequencyMix>();
  fm.setFront(30);
  fm.turn(true);
  EXPECT_TRUE(fm.isOn());
  // The rear level was never set, so it still has its initial 50.
  EXPECT_EQ(store.activeMode.frequencyMix, (std::array<int, 3>{1, 30, 50}));
  fm.newTurn(true);
  // newTurn switches on as turn does but puts 255 in both levels, and the later turn(false) leaves
  // them there.
  EXPECT_EQ(store.activeMode.frequencyMix, (std::array<int, 3>{1, 255, 255}));
  fm.turn(false);
  EXPECT_FALSE(fm.isOn());
  EXPECT_EQ(store.activeMode.frequencyMix, (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(sentHex().back(), appFrame(0xF2, "00 ff ff"));
  // One frame each for setFront, turn, newTurn and the last turn.
  EXPECT_EQ(sentCount(), 4u);
}

TEST_F(RoutingModelsTest, SourceFollowsItsMaskAndSendsTheSelection) {
  Source& source = the<Source>();
  // 0x7F sets bits 0 to 6, so source 6 is enabled and source 7 is not.
  store.masks[5] = 0x7F;
  EXPECT_TRUE(source.enabled(6));
  EXPECT_FALSE(source.enabled(7));
  testkit::NotifyCounter notified(source);
  source.set(3);
  EXPECT_EQ(source.value(), 3);
  EXPECT_EQ(notified.count, 1);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x05, "03")});
}

TEST_F(RoutingModelsTest, EffectSetKeepsTheEditsOfTheOldModeAndSwitches) {
  Effect& effect = the<Effect>();
  Equalizer& eq = the<Equalizer>();
  testkit::NotifyCounter effectNotified(effect);
  testkit::NotifyCounter eqNotified(eq);
  std::vector<int> published;
  the<BroadcastReceiver>().subscribe(topics::kDataUpdated,
                                     [&](int value) { published.push_back(value); });
  // Different volumes in the target mode and the working copy show which one ends up where.
  store.modes[3].masterVolume = -12;
  store.activeMode.masterVolume = -4;  // an edit of mode 0

  effect.set(3);

  // The working copy has to be stored in the old mode before the new mode is loaded over it, or
  // the -4 would be lost.
  EXPECT_EQ(store.modes[0].masterVolume, -4);
  EXPECT_EQ(effect.activeModeIndex(), 3);
  EXPECT_EQ(store.activeMode.masterVolume, -12);
  EXPECT_EQ(effectNotified.count, 1);  // through the device refresh
  EXPECT_EQ(eqNotified.count, 1);
  // Published once, with the value 0 rather than the new mode index.
  EXPECT_EQ(published, std::vector<int>{0});
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x01, "03")});
}

TEST_F(RoutingModelsTest, EffectSaveToRecordsTheWorkingCopyAndSendsNothing) {
  Effect& effect = the<Effect>();
  testkit::NotifyCounter notified(effect);
  store.activeMode.delays[2] = 77;
  EXPECT_FALSE(effect.isSaved(4));
  effect.saveTo(4);
  EXPECT_EQ(store.modes[4], store.activeMode);
  // One bit per saved mode: 0x10 is bit 4 for mode 4, next to bit 0 for mode 0.
  EXPECT_EQ(store.savedModes, 0x01 | 0x10);
  EXPECT_TRUE(effect.isSaved(4));
  // Saving to mode 4 does not switch to it, which is why no frame is expected below.
  EXPECT_EQ(store.activeModeIndex, 0);
  EXPECT_EQ(notified.count, 1);
  EXPECT_TRUE(sentHex().empty());
}

}  // namespace
}  // namespace orlivo
