#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "app/model/pending_edits.h"
#include "app/platform/scheduler.h"

namespace orlivo {

// Turns a burst of edits into at most one message per key every 100 ms. The first edit of a key
// starts a one-shot timer; further edits while it is pending only change the store. When the
// timer fires the key is forgotten first, then the send runs, so the message is built from the
// value current at that moment and an edit made during the send starts a fresh timer.
// Waiting edits are known to PendingEdits, which sends them early or drops them visibly.
template <class Key>
class CoalescingTimers : public PendingSource {
 public:
  // Delay between the first edit of a burst and its message, in milliseconds.
  static constexpr int kDelayMs = 100;

  // Timers run on `scheduler`; waiting edits join `pendingEdits`. Both must outlive this object.
  CoalescingTimers(Scheduler& scheduler, PendingEdits& pendingEdits)
      : _scheduler(scheduler), _pendingEdits(pendingEdits) {
    _pendingEdits.add(*this);
  }
  CoalescingTimers(const CoalescingTimers&) = delete;
  CoalescingTimers& operator=(const CoalescingTimers&) = delete;
  ~CoalescingTimers() override {
    _pendingEdits.remove(*this);
    for (const auto& [key, pending] : _pending) {
      _scheduler.cancel(pending.timer);
    }
  }

  // Starts the timer of key unless one is pending; send runs when it fires. Returns true when a
  // timer was started.
  template <class Send>
  bool schedule(const Key& key, Send&& send) {
    if (_pending.count(key) != 0) {
      return false;
    }
    TimerId timer = _scheduler.after(kDelayMs, [this, key] { fire(key); });
    _pending.emplace(key, Pending{timer, std::function<void()>(std::forward<Send>(send))});
    return true;
  }

  bool isPending(const Key& key) const { return _pending.count(key) != 0; }
  std::size_t pendingCount() const override { return _pending.size(); }

  std::size_t flushPending() override {
    std::vector<Key> keys;
    for (const auto& [key, pending] : _pending) {
      keys.push_back(key);
    }
    for (const Key& key : keys) {
      _scheduler.cancel(_pending.at(key).timer);
      fire(key);
    }
    return keys.size();
  }

  std::size_t dropPending() override {
    std::size_t dropped = _pending.size();
    for (const auto& [key, pending] : _pending) {
      _scheduler.cancel(pending.timer);
    }
    _pending.clear();
    return dropped;
  }

 private:
  struct Pending {
    TimerId timer;
    std::function<void()> send;
  };

  void fire(const Key& key) {
    auto it = _pending.find(key);
    if (it == _pending.end()) {
      return;
    }
    std::function<void()> send = std::move(it->second.send);
    _pending.erase(it);
    send();
  }

  Scheduler& _scheduler;
  PendingEdits& _pendingEdits;
  std::map<Key, Pending> _pending;
};

// A coalescing timer without a key: at most one pending timer in all.
class CoalescingTimer {
 public:
  CoalescingTimer(Scheduler& scheduler, PendingEdits& pendingEdits)
      : _timers(scheduler, pendingEdits) {}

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
