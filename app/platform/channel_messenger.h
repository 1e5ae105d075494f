#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/platform/channel_value.h"

namespace orlivo {

// The reply to a method call: a value, or an error text.
struct MethodResult {
  bool ok = true;
  ChannelValue value;
  std::string error;

  static MethodResult success(ChannelValue value = {}) { return {true, std::move(value), {}}; }
  static MethodResult failure(std::string error) { return {false, {}, std::move(error)}; }
};

using MethodReply = std::function<void(const MethodResult&)>;
using MethodCallHandler = std::function<void(const std::string& method,
                                             const ChannelValue& arguments, MethodReply reply)>;
using MessageHandler = std::function<void(const ChannelValue& message)>;

// Named channels between the application and its native plug-ins, in one process: method
// channels (request with a method name and an argument map, one asynchronous reply) from the
// application to a plug-in, and message channels (one value per event) from a plug-in to the
// application. Everything runs on the application thread; a plug-in answers or sends events
// later from its own timers, never from inside a call it is handling.
class ChannelMessenger {
 public:
  // Application side: calls `method` on the plug-in serving `channel`. A channel nobody serves
  // replies at once with an error.
  void invokeMethod(const std::string& channel, const std::string& method,
                    const ChannelValue& arguments, MethodReply reply);
  void setMessageHandler(const std::string& channel, MessageHandler handler);

  // Plug-in side.
  void setMethodCallHandler(const std::string& channel, MethodCallHandler handler);
  // Delivers one event to the application's handler of the channel (dropped when none is set).
  void sendMessage(const std::string& channel, const ChannelValue& message);

 private:
  std::map<std::string, MethodCallHandler> _methodHandlers;
  std::map<std::string, MessageHandler> _messageHandlers;
};

}  // namespace orlivo
