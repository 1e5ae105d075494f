#pragma once

#include <functional>

namespace orlivo {

// A listener's hold on what it listens to (a topic of the bus, a model): destroying the token, or
// cancelling it, removes exactly that listener and no other. The source hands out tokens that
// reach it through a weak handle, so a token that outlives its source does nothing. Move-only:
// one listener, one owner.
class Subscription {
 public:
  Subscription() = default;
  // `leave` removes the listener; it is called at most once.
  explicit Subscription(std::function<void()> leave) : _leave(std::move(leave)) {}
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  // Removes the listener now; later calls do nothing.
  void cancel();
  // True until the listener has been removed through this token.
  bool active() const { return static_cast<bool>(_leave); }

 private:
  std::function<void()> _leave;
};

}  // namespace orlivo
