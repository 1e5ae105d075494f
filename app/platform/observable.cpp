/*
 * Keeps listeners in order of addition under ids that grow and are not reused. The list sits
 * behind a shared pointer so that tokens from listen can refer to it weakly and do nothing once
 * the model is gone.
 */
#include "app/platform/observable.h"

#include <algorithm>

namespace orlivo {

Observable::Observable() : _listeners(std::make_shared<Listeners>()) {}

ListenerId Observable::addListener(std::function<void()> listener) {
  ListenerId id = _listeners->nextId++;
  _listeners->entries.push_back({id, std::move(listener)});
  return id;
}

void Observable::removeListener(ListenerId id) { _listeners->remove(id); }

void Observable::Listeners::remove(ListenerId id) {
  std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

Subscription Observable::listen(std::function<void()> listener) {
  ListenerId id = addListener(std::move(listener));
  return Subscription([weak = std::weak_ptr<Listeners>(_listeners), id] {
    if (std::shared_ptr<Listeners> listeners = weak.lock()) {
      listeners->remove(id);
    }
  });
}

// Works from a snapshot of ids and looks each one up again before calling it. Listeners may
// therefore add or remove entries meanwhile; one added during the call waits for the next notify.
void Observable::notify() {
  std::vector<ListenerId> ids;
  ids.reserve(_listeners->entries.size());
  for (const Entry& e : _listeners->entries) {
    ids.push_back(e.id);
  }
  for (ListenerId id : ids) {
    const std::vector<Entry>& entries = _listeners->entries;
    auto it =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it != entries.end()) {
      // Copy: the listener may remove itself while it runs.
      std::function<void()> fn = it->fn;
      fn();
    }
  }
}

}  // namespace orlivo
