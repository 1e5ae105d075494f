#include "app/platform/observable.h"

#include <algorithm>

namespace orlivo {

ListenerId Observable::addListener(std::function<void()> listener) {
  ListenerId id = _nextId++;
  _listeners.push_back({id, std::move(listener)});
  return id;
}

void Observable::removeListener(ListenerId id) {
  std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
}

void Observable::notify() {
  std::vector<ListenerId> ids;
  ids.reserve(_listeners.size());
  for (const Entry& e : _listeners) {
    ids.push_back(e.id);
  }
  for (ListenerId id : ids) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [id](const Entry& e) { return e.id == id; });
    if (it != _listeners.end()) {
      // Copy: the listener may remove itself while it runs.
      std::function<void()> fn = it->fn;
      fn();
    }
  }
}

}  // namespace orlivo
