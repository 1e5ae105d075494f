#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "app/platform/thread_post.h"

namespace orlivo {

// The core's ThreadPost: a locked queue that the application thread empties itself, at the
// moments it chooses (a test between two steps, a loop without a toolkit).
class PostedTaskQueue : public ThreadPost {
 public:
  void post(std::function<void()> work) override;

  // On the application thread: runs what was posted before the call, oldest first, and returns
  // how many ran. Work posted meanwhile waits for the next call.
  std::size_t runPending();
  // Blocks until something is waiting or `limit` has passed; true when something is waiting.
  bool waitForWork(std::chrono::milliseconds limit);
  std::size_t pendingCount() const;

 private:
  mutable std::mutex _mutex;
  std::condition_variable _posted;
  std::deque<std::function<void()>> _work;
};

}  // namespace orlivo
