#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "app/platform/scheduler.h"

namespace orlivo {

// A scheduler whose time only moves when a test says so. Timers due at the same moment run in the
// order they were started; timers started by a running timer are honoured within the same advance.
class ManualScheduler : public Scheduler {
 public:
  TimerId after(int delayMs, std::function<void()> fn) override;
  void cancel(TimerId id) override;

  // Milliseconds since this scheduler was made.
  std::int64_t now() const { return _nowMs; }
  // Moves time forward by ms, running every timer that falls due on the way.
  void advance(std::int64_t ms);
  // Runs timers until none is pending (at most maxSteps of them), moving time as needed.
  void runAll(int maxSteps = 1000000);
  std::size_t pendingCount() const { return _timers.size(); }

 private:
  bool runNextDueBy(std::int64_t deadline);

  // Keyed by (due time, sequence) so equal due times keep their start order.
  std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> _timers;
  std::map<TimerId, std::int64_t> _dueById;
  std::int64_t _nowMs = 0;
  TimerId _nextId = 1;
};

}  // namespace orlivo
