#include "app/store/broadcast_receiver.h"

#include <exception>

#include "app/platform/app_context.h"
#include "app/platform/log.h"

namespace orlivo {

BroadcastReceiver& BroadcastReceiver::instance() {
  return AppContext::current().get<BroadcastReceiver>();
}

void BroadcastReceiver::subscribe(const std::string& topic, Handler handler) {
  _handlers[topic].push_back(std::move(handler));
}

void BroadcastReceiver::publish(const std::string& topic, int value) {
  auto it = _handlers.find(topic);
  if (it == _handlers.end()) {
    return;
  }
  // A copy: handlers may subscribe or unsubscribe while the topic is being delivered.
  std::vector<Handler> handlers = it->second;
  for (const Handler& handler : handlers) {
    try {
      handler(value);
    } catch (const std::exception& error) {
      Logger log = moduleLog(LogModule::kStore);
      log.error("Error Occured while executing handler for topic " + topic);
      log.error(error.what());
    } catch (...) {
      Logger log = moduleLog(LogModule::kStore);
      log.error("Error Occured while executing handler for topic " + topic);
      log.error("unknown error");
    }
  }
}

void BroadcastReceiver::unsubscribe(const std::string& topic) { _handlers.erase(topic); }

std::size_t BroadcastReceiver::handlerCount(const std::string& topic) const {
  auto it = _handlers.find(topic);
  return it == _handlers.end() ? 0 : it->second.size();
}

}  // namespace orlivo
