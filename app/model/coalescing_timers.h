#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <utility>

#include "app/platform/scheduler.h"

namespace orlivo {

// Turns a burst of edits into at most one message per key every 100 ms. The first edit of a key
// starts a one-shot timer; further edits while it is pending only change the store. When the
// timer fires the key is forgotten first, then the send runs, so the message is built from the
// value current at that moment and an edit made during the send starts a fresh timer.
template <class Key>
class CoalescingTimers {
 public:
  // Delay between the first edit of a burst and its message, in milliseconds.
  static constexpr int kDelayMs = 100;

  CoalescingTimers() = default;
  CoalescingTimers(const CoalescingTimers&) = delete;
  CoalescingTimers& operator=(const CoalescingTimers&) = delete;

  // Starts the timer of key unless one is pending; send runs when it fires. Returns true when a
  // timer was started.
  template <class Send>
  bool schedule(const Key& key, Send&& send) {
    if (!_pending.insert(key).second) {
      return false;
    }
    // A timer may outlive its owner when the scheduler is torn down after the models.
    std::weak_ptr<bool> alive = _alive;
    Scheduler::current().after(kDelayMs, [this, alive, key, send = std::forward<Send>(send)] {
      if (alive.expired()) {
        return;
      }
      _pending.erase(key);
      send();
    });
    return true;
  }

  bool isPending(const Key& key) const { return _pending.count(key) != 0; }
  std::size_t pendingCount() const { return _pending.size(); }

 private:
  std::set<Key> _pending;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A coalescing timer without a key: at most one pending timer in all.
class CoalescingTimer {
 public:
  // Starts the timer unless it is pending; send runs when it fires. True when started.
  template <class Send>
  bool schedule(Send&& send) {
    return _timers.schedule(0, std::forward<Send>(send));
  }
  bool isPending() const { return _timers.isPending(0); }

 private:
  CoalescingTimers<int> _timers;
};

}  // namespace orlivo
