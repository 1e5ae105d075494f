#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/subscription.h"

namespace orlivo {

using ListenerId = std::uint64_t;

// A listener list. Models derive from it and call notify() after every change.
class Observable {
 public:
  Observable();
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  virtual ~Observable() = default;

  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);
  // Adds the listener until the returned token is destroyed; the token may outlive the model.
  [[nodiscard]] Subscription listen(std::function<void()> listener);
  // Calls every listener in the order they were added. A listener removed by another one during
  // the same notification is not called.
  void notify();
  std::size_t listenerCount() const { return _listeners->entries.size(); }

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> fn;
  };
  struct Listeners {
    std::vector<Entry> entries;
    ListenerId nextId = 1;

    void remove(ListenerId id);
  };
  // Shared with the tokens, which hold it weakly.
  std::shared_ptr<Listeners> _listeners;
};

}  // namespace orlivo
