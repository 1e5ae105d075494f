/*
 * Runs work before returning but leaves done to a zero-delay timer.
 */
#include "app/platform/task_runner.h"

namespace orlivo {

void ImmediateTaskRunner::post(std::function<void()> work, std::function<void()> done) {
  work();
  _scheduler.after(0, std::move(done));
}

}  // namespace orlivo
