/*
 * Delivers integers to the handlers registered under a topic name, on the publisher's own call
 * stack. The topic table, the tokens and a running delivery share ownership of the slots, so a
 * handler can be removed during its own call without being destroyed under it.
 */
#include "app/store/broadcast_receiver.h"

#include <exception>

#include "app/platform/log.h"

namespace orlivo {

BroadcastReceiver::BroadcastReceiver(Log& log)
    : _handlers(std::make_shared<Topics>()), _log(log, LogModule::kStore) {}

void BroadcastReceiver::subscribe(const std::string& topic, Handler handler) {
  (*_handlers)[topic].push_back(std::make_shared<Slot>(Slot{std::move(handler)}));
}

Subscription BroadcastReceiver::listen(const std::string& topic, Handler handler) {
  auto slot = std::make_shared<Slot>(Slot{std::move(handler)});
  (*_handlers)[topic].push_back(slot);
  // The token owns its slot but holds the table weakly, so ending it after the bus is gone only
  // sets the flag.
  return Subscription([weak = std::weak_ptr<Topics>(_handlers), topic, slot] {
    // Erasing from the table does not reach the copy a running delivery walks; this flag does.
    slot->left = true;
    if (std::shared_ptr<Topics> handlers = weak.lock()) {
      leave(*handlers, topic, slot);
    }
  });
}

void BroadcastReceiver::leave(Topics& handlers, const std::string& topic,
                              const std::shared_ptr<Slot>& slot) {
  auto it = handlers.find(topic);
  if (it == handlers.end()) {
    return;  // unsubscribe(topic) took it already
  }
  // Compares slot pointers, so an equal handler registered separately stays.
  std::erase(it->second, slot);
  if (it->second.empty()) {
    handlers.erase(it);
  }
}

void BroadcastReceiver::publish(const std::string& topic, int value) {
  auto it = _handlers->find(topic);
  if (it == _handlers->end()) {
    return;
  }
  // A copy: handlers may subscribe or unsubscribe while the topic is being delivered.
  std::vector<std::shared_ptr<Slot>> slots = it->second;
  for (const std::shared_ptr<Slot>& slot : slots) {
    if (slot->left) {
      continue;  // its owner may be gone
    }
    // Caught per handler, so one that throws does not keep the following ones from being called.
    try {
      slot->handler(value);
    } catch (const std::exception& error) {
      _log.error("Error Occured while executing handler for topic " + topic);
      _log.error(error.what());
    } catch (...) {
      _log.error("Error Occured while executing handler for topic " + topic);
      _log.error("unknown error");
    }
  }
}

// Leaves the slots' `left` flags alone: a delivery already under way still calls them from its
// copy.
void BroadcastReceiver::unsubscribe(const std::string& topic) { _handlers->erase(topic); }

std::size_t BroadcastReceiver::handlerCount(const std::string& topic) const {
  auto it = _handlers->find(topic);
  return it == _handlers->end() ? 0 : it->second.size();
}

}  // namespace orlivo
