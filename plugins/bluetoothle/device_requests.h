#pragma once

#include <string>

#include "plugins/bluetoothle/radio_backend.h"

namespace orlivo {

// A radio that serves the channel's device requests (scan, connect, discover, indications, write)
// each by an operation of its own: whatever the stack below, a request reaches the same
// operation with the same arguments.
class DeviceRequests : public RadioBackend {
 public:
  // Routes one request to its operation; a request of another name fails.
  MethodResult handle(const std::string& method, const ChannelValue& arguments) override;

  // The text argument `key` of a request; empty when it is missing or not a text.
  static std::string textArgument(const ChannelValue& arguments, const char* key);

 protected:
  virtual MethodResult startScan() = 0;
  virtual MethodResult stopScan() = 0;
  virtual MethodResult connectTo(const std::string& deviceId) = 0;
  virtual MethodResult disconnectFrom(const std::string& deviceId) = 0;
  virtual MethodResult discoverServices(const std::string& deviceId) = 0;
  virtual MethodResult setNotifiable(const std::string& deviceId,
                                     const ChannelValue& arguments) = 0;
  virtual MethodResult writeValue(const std::string& deviceId, const ChannelValue& arguments) = 0;
};

}  // namespace orlivo
