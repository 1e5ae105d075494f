#pragma once

#include <QObject>
#include <QThreadPool>
#include <memory>

#include "app/platform/task_runner.h"

namespace orlivo {

// The task runner of the application: work runs on a thread pool of its own, and `done` is
// queued to the thread that made the runner (the UI thread), so it never runs inside post().
// Destroying the runner waits for running work and drops the `done`s not yet delivered.
class QtTaskRunner : public TaskRunner {
 public:
  QtTaskRunner();
  ~QtTaskRunner() override;

  void post(std::function<void()> work, std::function<void()> done) override;
  // Blocks until no work is running or queued (the `done`s still arrive through the event loop).
  void waitForWork();

 private:
  QThreadPool _pool;
  // Receives the queued `done`s on the UI thread; deleting it discards the undelivered ones.
  std::unique_ptr<QObject> _receiver;
};

}  // namespace orlivo
