#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orlivo {

using ListenerId = std::uint64_t;

// A listener list. Models derive from it and call notify() after every change.
class Observable {
 public:
  Observable() = default;
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  virtual ~Observable() = default;

  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);
  // Calls every listener in the order they were added. A listener removed by another one during
  // the same notification is not called.
  void notify();
  std::size_t listenerCount() const { return _listeners.size(); }

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<Entry> _listeners;
  ListenerId _nextId = 1;
};

}  // namespace orlivo
