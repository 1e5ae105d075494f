// The written state as the interface sees it: the working copy compared with its stored mode
// after edits, an undo back to the stored values, a mode switch, a WRITE and a parameter dump,
// told once per turn of the state; and the change notification it is computed from.
#include "app/model/written_state.h"

#include <gtest/gtest.h>

#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/model/edit_history.h"
#include "app/model/effect.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/tuning_changes.h"
#include "app/model/volume.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/model/model_fixture.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr int kMoveMs = 16;

class WrittenStateTest : public testkit::ModelTest {
 protected:
  // A delay slider dragged on output 3 for `moves` moves, each its own event.
  void dragDelay(int moves) {
    for (int m = 1; m <= moves; ++m) {
      the<Delay>().set({3}, m * 0.5);
      scheduler.advance(kMoveMs);
    }
  }

  DataCenter& store = the<DataCenter>();
  // Made first, so every edit below is recorded for undo.
  EditHistory& history = the<EditHistory>();
  WrittenState& state = the<WrittenState>();
  testkit::NotifyCounter told{state};
};

TEST_F(WrittenStateTest, UndoingBackToTheStoredValuesMakesItWrittenAgain) {
  ASSERT_TRUE(state.written());
  dragDelay(12);
  EXPECT_FALSE(state.written());
  EXPECT_EQ(told.count, 1) << "a drag turns the state once, however many moves";

  ASSERT_TRUE(history.undo());
  EXPECT_TRUE(state.written());
  EXPECT_EQ(told.count, 2);

  the<Phase>().set({5}, true);
  scheduler.advance(0);
  the<Phase>().set({5}, false);
  scheduler.advance(0);
  EXPECT_TRUE(state.written()) << "set back by hand counts as well";
  EXPECT_EQ(told.count, 4);

  the<Source>().set(4);
  scheduler.advance(0);
  EXPECT_TRUE(state.written()) << "the source is device-wide, no part of a mode";
  EXPECT_EQ(told.count, 4);
}

TEST_F(WrittenStateTest, AModeSwitchStoresAndAWriteIntoItsOwnSlotOnly) {
  dragDelay(3);
  ASSERT_FALSE(state.written());
  the<Effect>().set(2);
  EXPECT_TRUE(state.written()) << "the switch stored the edits into mode 1";
  EXPECT_EQ(store.modes[0].delays[3], 150);
  EXPECT_EQ(told.count, 2);

  the<Volume>().setMaster(-6);
  scheduler.advance(0);
  ASSERT_FALSE(state.written());
  the<Effect>().saveTo(4);
  EXPECT_FALSE(state.written()) << "written into mode 5, while it belongs to mode 3";
  EXPECT_EQ(told.count, 3);
  the<Effect>().saveTo(2);
  EXPECT_TRUE(state.written());
  EXPECT_EQ(told.count, 4);
}

TEST_F(WrittenStateTest, ADumpGivesWhatTheProcessorHolds) {
  dragDelay(2);
  ASSERT_FALSE(state.written());
  DataCenter sent = testkit::variedStore(5);
  sent.activeModeIndex = 1;
  receive(testkit::DumpBuilder(sent, the<DeviceState>()).frame());
  ASSERT_TRUE(the<Device>().initialized());
  EXPECT_TRUE(state.written());
  EXPECT_EQ(told.count, 2);
  EXPECT_EQ(store.activeMode.delays, sent.modes[1].delays);
}

// What the state and the journal are computed from: one notification per event that edited, at
// once on a refresh, and on a WRITE.
TEST_F(WrittenStateTest, ChangesAreToldOncePerEventAndAtOnceOnARefresh) {
  TuningChanges& changes = the<TuningChanges>();
  testkit::NotifyCounter changed(changes);
  for (int step = 0; step < 20; ++step) {
    the<Volume>().setOutput(step % 16, -0.25 * step);
  }
  the<Source>().set(2);
  EXPECT_EQ(changed.count, 0) << "the edits are not yet all written";
  scheduler.advance(0);
  EXPECT_EQ(changed.count, 1);

  the<Device>().refresh();
  EXPECT_EQ(changed.count, 3) << "the refresh itself, and Effect redrawing in it";
  the<Effect>().saveTo(5);
  EXPECT_EQ(changed.count, 4);
  scheduler.advance(1000);
  EXPECT_EQ(changed.count, 4) << "nothing more without an edit";
}

}  // namespace
}  // namespace orlivo
