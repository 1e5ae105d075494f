/*
 * Checks the two ways edits still waiting on their timers can end early: flushing sends them at
 * once, and a lost link discards them. The tests start a burst, trigger one of these, then advance
 * the scheduler to see that no timer fires afterwards.
 */
#include "app/model/pending_edits.h"

#include <gtest/gtest.h>

#include "app/model/equalizer.h"
#include "app/model/volume.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class PendingEditsTest : public testkit::ModelTest {
 protected:
  void startBurst() {
    the<Equalizer>().setGain({3}, 12, -4.5);
    the<Volume>().setOutput(2, -6.25);
    the<Volume>().setMaster(-9);
  }
  PendingEdits& pending = the<PendingEdits>();
};

TEST_F(PendingEditsTest, QuittingSendsTheLastValueOfEveryBurstAtOnce) {
  startBurst();
  // Same output and band as in startBurst, so this replaces the waiting -4.5 and the count stays
  // at 3.
  the<Equalizer>().setGain({3}, 12, 2.0);
  ASSERT_EQ(pending.pendingCount(), 3u);
  EXPECT_EQ(pending.flushAll(), 3u);
  ASSERT_EQ(sentCount(), 3u) << "sent without waiting for the timers";
  EXPECT_EQ(codeOf(0), 0xE0);
  // Gains travel in hundredths of a dB: 2.0 is sent as 200.
  EXPECT_EQ(signedWordAt(payloadOf(0), 2), 200);
  scheduler.advance(1000);
  EXPECT_EQ(sentCount(), 3u) << "the cancelled timers send nothing more";
  EXPECT_EQ(pending.pendingCount(), 0u);
}

TEST_F(PendingEditsTest, LinkGoingDownDropsWaitingEditsVisibly) {
  testkit::NotifyCounter notified(pending);
  startBurst();
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kDown);
  scheduler.advance(1000);
  EXPECT_EQ(sentCount(), 0u);
  EXPECT_EQ(pending.lastDropped(), 3u);
  // Three edits are dropped with a single notification.
  EXPECT_EQ(notified.count, 1);
  EXPECT_TRUE(log.capturedContains("dropped 3 unsent edits: the link went down"));
  EXPECT_EQ(the<DataCenter>().activeMode.eqBands[3][12].gain, -450)
      << "the working copy keeps the edit";

  // The next connection starts with fresh timers.
  the<Equalizer>().setGain({3}, 12, 1.0);
  // 100 is enough for the new edit's timer to run out.
  scheduler.advance(100);
  EXPECT_EQ(sentCount(), 1u);
}

TEST_F(PendingEditsTest, NothingWaitingMeansNothingToReport) {
  testkit::NotifyCounter notified(pending);
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kDown);
  EXPECT_EQ(notified.count, 0);
  EXPECT_EQ(pending.flushAll(), 0u);
}

}  // namespace
}  // namespace orlivo
