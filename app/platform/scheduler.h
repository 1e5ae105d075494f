#pragma once

#include <cstdint>
#include <functional>

namespace orlivo {

using TimerId = std::uint64_t;

// One-shot timers on the application thread. The application runs a Qt-backed one; tests run
// ManualScheduler and move its clock themselves.
class Scheduler {
 public:
  virtual ~Scheduler() = default;

  // Runs fn once, delayMs milliseconds from now (0 = as soon as the current event is handled).
  virtual TimerId after(int delayMs, std::function<void()> fn) = 0;
  // Forgets a pending timer; unknown or already fired ids are ignored.
  virtual void cancel(TimerId id) = 0;
};

}  // namespace orlivo
