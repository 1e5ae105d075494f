#pragma once

#include <functional>

namespace orlivo {

// The one way from another thread (a Bluetooth stack's callback thread) to the objects of the
// application thread: work handed over here runs later on the application thread, in the order
// it was posted, never inside post() itself. Everything else in the core assumes the application
// thread, so a system thread touches nothing but this.
class ThreadPost {
 public:
  virtual ~ThreadPost() = default;

  // Callable from any thread, concurrently.
  virtual void post(std::function<void()> work) = 0;
};

}  // namespace orlivo
