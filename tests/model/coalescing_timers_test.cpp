/*
 * Checks timers that merge a burst of edits into one send, using a scheduler whose clock moves
 * only when a test advances it. The first edit of a key starts a 100 ms timer, and further edits
 * before it fires start nothing new. Callbacks run inside advance(), so results are checked right
 * after it. The keyed form and the single timer follow the same rule.
 */
#include "app/model/coalescing_timers.h"

#include <memory>
#include <vector>

#include "tests/support/core_fixture.h"

namespace orlivo {
namespace {

class CoalescingTimersTest : public testkit::CoreTest {
 protected:
  PendingEdits& pendingEdits = context.get<PendingEdits>();
};

TEST_F(CoalescingTimersTest, BurstOnOneKeyFiresOnce100MsAfterFirstEdit) {
  CoalescingTimers<int> timers(scheduler, pendingEdits);
  int value = 0;
  std::vector<int> sent;
  for (int i = 1; i <= 5; ++i) {
    value = i;
    // Only the first callback is kept. It reads value when it fires, not when it is scheduled,
    // which is why 5 is sent and not 1.
    timers.schedule(7, [&] { sent.push_back(value); });
    scheduler.advance(20);
  }
  // Edits at 0, 20, 40, 60, 80 ms; now is 100 ms and the timer of the first edit has fired.
  EXPECT_EQ(sent, std::vector<int>{5});
  EXPECT_FALSE(timers.isPending(7));
  scheduler.advance(1000);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(CoalescingTimersTest, NothingFiresBefore100Ms) {
  CoalescingTimers<int> timers(scheduler, pendingEdits);
  int fired = 0;
  timers.schedule(1, [&] { ++fired; });
  scheduler.advance(99);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timers.isPending(1));
  scheduler.advance(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(CoalescingTimersTest, KeysAreIndependent) {
  CoalescingTimers<int> timers(scheduler, pendingEdits);
  std::vector<int> fired;
  EXPECT_TRUE(timers.schedule(1, [&] { fired.push_back(1); }));
  scheduler.advance(50);
  EXPECT_TRUE(timers.schedule(2, [&] { fired.push_back(2); }));
  // Key 1 is still waiting, so this returns false and its callback is dropped. Key 1 fires at 100
  // ms and key 2, started at 50 ms, at 150 ms.
  EXPECT_FALSE(timers.schedule(1, [&] { fired.push_back(-1); }));
  EXPECT_EQ(timers.pendingCount(), 2u);
  scheduler.advance(50);
  EXPECT_EQ(fired, std::vector<int>{1});
  scheduler.advance(50);
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

TEST_F(CoalescingTimersTest, KeyIsForgottenBeforeTheSendRuns) {
  CoalescingTimers<int> timers(scheduler, pendingEdits);
  bool pendingDuringSend = true;
  bool restarted = false;
  timers.schedule(3, [&] {
    // If the key were removed only after the callback, an edit made here would be taken for part
    // of the old burst and lost.
    pendingDuringSend = timers.isPending(3);
    // An edit made while the message is being built starts a fresh burst.
    restarted = timers.schedule(3, [] {});
  });
  scheduler.advance(100);
  EXPECT_FALSE(pendingDuringSend);
  EXPECT_TRUE(restarted);
  // The one left is the timer started from inside the callback.
  EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(CoalescingTimersTest, TimerOutlivingItsOwnerDoesNothing) {
  auto timers = std::make_unique<CoalescingTimers<int>>(scheduler, pendingEdits);
  int fired = 0;
  timers->schedule(1, [&] { ++fired; });
  // The scheduler still holds the callback, so it must notice that its owner is gone before
  // touching it.
  timers.reset();
  scheduler.advance(100);
  EXPECT_EQ(fired, 0);
}

TEST_F(CoalescingTimersTest, SingleTimerHasAtMostOnePending) {
  CoalescingTimer timer(scheduler, pendingEdits);
  int fired = 0;
  EXPECT_TRUE(timer.schedule([&] { ++fired; }));
  // Had this callback replaced or joined the first, fired would reach 100 or more.
  EXPECT_FALSE(timer.schedule([&] { fired += 100; }));
  EXPECT_TRUE(timer.isPending());
  scheduler.advance(100);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.isPending());
  EXPECT_TRUE(timer.schedule([&] { ++fired; }));
}

}  // namespace
}  // namespace orlivo
