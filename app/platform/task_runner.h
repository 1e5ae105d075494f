#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/platform/app_context.h"
#include "app/platform/scheduler.h"

namespace orlivo {

// Runs slow work (whole-file reads and writes) away from the user-interface thread and hands its
// result back on that thread.
//
// Contract of every implementation of post(work, done):
// - `work` runs exactly once, on any thread. It may only touch what it captured (file paths and
//   byte buffers) and the file system: never the store, a model, the log or the topic bus.
// - `done` runs exactly once, on the application (user-interface) thread, strictly after `work`
//   has returned; everything `work` wrote is visible to `done`.
// - `done` never runs inside post(): the caller always finishes its current event first, the same
//   order as the core runner's Scheduler::after(0, ...) delivery.
// - Several posted jobs may run their work concurrently; their `done`s arrive in any order.
// - When the application shuts down, pending `done`s may be dropped, never run on a dead context.
// The core implementation (ImmediateTaskRunner) runs the work at once and delivers through the
// Scheduler it was given; the Qt implementation uses a thread pool and a queued call to the UI
// thread. A context that was given no runner uses the core one.
class ImmediateTaskRunner;

class TaskRunner {
 public:
  using DefaultImplementation = ImmediateTaskRunner;
  virtual ~TaskRunner() = default;

  // Runs work() as above and then done(result) on the application thread.
  template <class R>
  void run(std::function<R()> work, std::function<void(R)> done) {
    auto result = std::make_shared<std::optional<R>>();
    post([work = std::move(work), result] { result->emplace(work()); },
         [done = std::move(done), result] { done(std::move(**result)); });
  }

  // The type-erased form every implementation provides (see the contract above).
  virtual void post(std::function<void()> work, std::function<void()> done) = 0;
};

// Runs the work at once on the calling thread and delivers `done` with Scheduler::after(0, ...).
class ImmediateTaskRunner : public TaskRunner {
 public:
  using Collaborators = orlivo::Collaborators<Scheduler>;
  explicit ImmediateTaskRunner(Scheduler& scheduler) : _scheduler(scheduler) {}

  void post(std::function<void()> work, std::function<void()> done) override;

 private:
  Scheduler& _scheduler;
};

}  // namespace orlivo
