/*
 * Checks when QuitGuard lets the application end: once pending device frames and the tuning
 * journal are written, or when its waiting limit is reached. A fake Bluetooth plugin records the
 * written chunks, and a manually advanced scheduler stands for time, so each test decides how far
 * the writing gets. The guard reports through a callback that counts in `quits`; a test makes its
 * edits, calls begin() and then advances the scheduler.
 */
#include "app/ui/quit_guard.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/ble/ble_device_link.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/model/equalizer.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/task_runner.h"
#include "app/presets/tuning_journal.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tests/ble/fake_ble_plugin.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class QuitGuardTest : public testkit::CoreTest {
 protected:
  // Members are initialised in declaration order: the plugin is there before the link is created,
  // and the device is connected once both exist.
  QuitGuardTest()
      : plugin(context.get<ChannelMessenger>()), link(context.getOr<DeviceLink, BleDeviceLink>()) {
    the<BluetoothLECommunicator>().connect("DEV");
  }
  testkit::FakeBlePlugin plugin;
  DeviceLink& link;
  int quits = 0;
  QuitGuard guard{context, [this] { ++quits; }};
};

// Both edits hit the same band, so one frame with the last value is expected. 4.5 is sent as 450,
// which is 01c2 in hex; the closing cc is the sum 02 + 07 + 01 + c2.
TEST_F(QuitGuardTest, LastEditOfABurstIsWrittenBeforeTheApplicationEnds) {
  the<Equalizer>().setGain({2}, 7, 3.0);
  the<Equalizer>().setGain({2}, 7, 4.5);
  guard.begin();
  EXPECT_EQ(quits, 0) << "the gain frame is still being written";
  scheduler.advance(200);
  EXPECT_EQ(quits, 1);
  std::vector<Bytes> chunks = plugin.writtenChunks();
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(toHex(chunks[0]), "eee004020701c2cc") << "gain 450 of output 2 band 7";
  scheduler.advance(1000);
  EXPECT_EQ(plugin.writtenChunks().size(), 1u) << "the coalescing timer was spent by the flush";
}

// The second begin() must not call the quit callback again.
TEST_F(QuitGuardTest, QuitsAtOnceWhenNothingIsWaiting) {
  guard.begin();
  guard.begin();
  EXPECT_EQ(quits, 1);
}

TEST_F(QuitGuardTest, GivesUpWaitingAfterTheLimit) {
  // Two preset slices take about three seconds to write in 20-byte chunks.
  the<MessageCenter>().sendMessage(ImportMessage(0, the<DeviceState>().protocolVersion));
  the<MessageCenter>().sendMessage(ImportMessage(1, the<DeviceState>().protocolVersion));
  guard.begin();
  // Stops one poll short of the limit, so the next advance lands exactly on it.
  scheduler.advance(QuitGuard::kMaxWaitMs - QuitGuard::kPollMs);
  EXPECT_EQ(quits, 0);
  scheduler.advance(QuitGuard::kPollMs);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(log.capturedContains("quitting with frames still unwritten"));
}

// The end of the journal's writing is noticed at a poll: advancing by 0 lets the writing run, yet
// `quits` stays 0 until kPollMs has passed.
TEST_F(QuitGuardTest, WaitsForTheJournalOfTheLastEdit) {
  QTemporaryDir folder;
  TuningJournal& journal = context.emplace<TuningJournal>(
      std::filesystem::path(folder.filePath("journal").toStdString()), context.get<DataCenter>(),
      scheduler, the<TaskRunner>(), clock, log);
  const ProcessorIdentity processor{"DEV", "Amp", "DSP-16", "V1.1"};
  journal.follow(processor);
  scheduler.advance(0);
  the<DataCenter>().activeMode.delays[6] = 321;
  journal.noteChanged();                                 // written only once the changes rest
  QuitGuard journalGuard{context, [this] { ++quits; }};  // made with the journal in the context
  journalGuard.begin();
  EXPECT_EQ(quits, 0) << "the journal is being written";
  scheduler.advance(0);
  EXPECT_EQ(quits, 0);
  scheduler.advance(QuitGuard::kPollMs);
  EXPECT_EQ(quits, 1);
  // Reads the journal back from disk and compares it with the live data, so the delay of 321 has
  // to have arrived there.
  JournalRead last = journal.read(processor);
  ASSERT_TRUE(last.status.ok()) << last.status.describe();
  EXPECT_FALSE(last.entry.differsFrom(the<DataCenter>())) << "the last edit is in it";
}

}  // namespace
}  // namespace orlivo
