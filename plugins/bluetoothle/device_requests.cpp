/*
 * Sorts requests by exact, case-sensitive name and hands each to the virtual operation a concrete
 * radio implements, returning that operation's result unchanged.
 */
#include "plugins/bluetoothle/device_requests.h"

namespace orlivo {

std::string DeviceRequests::textArgument(const ChannelValue& arguments, const char* key) {
  const ChannelValue* v = arguments.find(key);
  return v != nullptr && v->isString() ? v->asString() : std::string();
}

MethodResult DeviceRequests::handle(const std::string& method, const ChannelValue& arguments) {
  // Read before the name is known, so the scan requests pass through here too; a missing id
  // becomes an empty string and is left for the operation to judge.
  const std::string deviceId = textArgument(arguments, "deviceId");
  if (method == "startScan") {
    return startScan();
  }
  if (method == "stopScan") {
    return stopScan();
  }
  if (method == "connect") {
    return connectTo(deviceId);
  }
  if (method == "disconnect") {
    return disconnectFrom(deviceId);
  }
  if (method == "discoverServices") {
    return discoverServices(deviceId);
  }
  if (method == "setNotifiable") {
    return setNotifiable(deviceId, arguments);
  }
  if (method == "writeValue") {
    return writeValue(deviceId, arguments);
  }
  return MethodResult::failure("unknown method " + method);
}

}  // namespace orlivo
