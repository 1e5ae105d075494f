/*
 * Steps a scheduler by hand through advance to pin down when timers run, in which order, and what
 * starting or cancelling them does.
 */
#include "app/platform/manual_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlivo {
namespace {

TEST(ManualScheduler, RunsTimersWhenTheirTimeComesInStartOrder) {
  ManualScheduler s;
  std::vector<int> ran;
  s.after(100, [&] { ran.push_back(1); });
  s.after(50, [&] { ran.push_back(2); });
  s.after(100, [&] { ran.push_back(3); });
  s.advance(99);
  EXPECT_EQ(ran, (std::vector<int>{2}));
  // Timers 1 and 3 are both due at 100, so start order breaks the tie.
  s.advance(1);
  EXPECT_EQ(ran, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(s.now(), 100);
}

TEST(ManualScheduler, TimersStartedByTimersRunWithinTheSameAdvance) {
  ManualScheduler s;
  std::vector<std::int64_t> at;
  s.after(10, [&] {
    at.push_back(s.now());
    s.after(10, [&] { at.push_back(s.now()); });
  });
  // The inner timer counts from its parent's run, 10 + 10 = 20, not from the 25 where the advance
  // ends.
  s.advance(25);
  EXPECT_EQ(at, (std::vector<std::int64_t>{10, 20}));
}

TEST(ManualScheduler, CancelledTimersNeverRun) {
  ManualScheduler s;
  bool ran = false;
  TimerId id = s.after(10, [&] { ran = true; });
  s.cancel(id);
  s.cancel(id);
  s.advance(100);
  EXPECT_FALSE(ran);
  EXPECT_EQ(s.pendingCount(), 0u);
}

}  // namespace
}  // namespace orlivo
