#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/platform/subscription.h"

namespace orlivo {

// A listener's hold on an EventStream: the token every listener of the application holds.
using StreamSubscription = Subscription;

// A broadcast stream of events: every listener sees every event added while it listens, in the
// order the listeners subscribed. A listener cancelled during delivery is not called afterwards.
template <class T>
class EventStream {
 public:
  using Listener = std::function<void(const T&)>;

  EventStream() : _state(std::make_shared<State>()) {}
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  // Subscribes the listener; keep the result to cancel it.
  StreamSubscription listen(Listener listener) {
    std::uint64_t id = _state->nextId++;
    _state->listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    std::weak_ptr<State> weak = _state;
    return StreamSubscription([weak, id] {
      if (auto state = weak.lock()) {
        std::erase_if(state->listeners, [id](const Entry& e) { return e.id == id; });
      }
    });
  }

  // Delivers the event to every current listener. A listener that throws stops the delivery and
  // the exception reaches the caller.
  void add(const T& event) {
    std::vector<Entry> snapshot = _state->listeners;
    for (const Entry& entry : snapshot) {
      if (isListening(entry.id)) {
        (*entry.fn)(event);
      }
    }
  }

  bool hasListeners() const { return !_state->listeners.empty(); }
  std::size_t listenerCount() const { return _state->listeners.size(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Listener> fn;
  };
  struct State {
    std::vector<Entry> listeners;
    std::uint64_t nextId = 1;
  };

  bool isListening(std::uint64_t id) const {
    for (const Entry& e : _state->listeners) {
      if (e.id == id) {
        return true;
      }
    }
    return false;
  }

  std::shared_ptr<State> _state;
};

}  // namespace orlivo
