/*
 * Passes work between threads through one mutex-guarded queue; post wakes waiters, and runPending
 * empties the queue on the thread that calls it.
 */
#include "app/platform/posted_task_queue.h"

#include <utility>

namespace orlivo {

void PostedTaskQueue::post(std::function<void()> work) {
  {
    std::lock_guard lock(_mutex);
    _work.push_back(std::move(work));
  }
  _posted.notify_all();
}

std::size_t PostedTaskQueue::runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    // Taking the whole queue at once bounds the batch, so work that keeps posting itself cannot
    // hold this call forever.
    batch.swap(_work);
  }
  // Run outside the lock: the work may post again.
  for (auto& work : batch) {
    work();
  }
  return batch.size();
}

bool PostedTaskQueue::waitForWork(std::chrono::milliseconds limit) {
  std::unique_lock lock(_mutex);
  return _posted.wait_for(lock, limit, [this] { return !_work.empty(); });
}

std::size_t PostedTaskQueue::pendingCount() const {
  std::lock_guard lock(_mutex);
  return _work.size();
}

}  // namespace orlivo
