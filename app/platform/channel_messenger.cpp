/*
 * Routes calls and events by channel name through two separate maps, one for each direction.
 * Handlers run synchronously inside the call, and setting a handler again replaces the former one.
 */
#include "app/platform/channel_messenger.h"

namespace orlivo {

void ChannelMessenger::invokeMethod(const std::string& channel, const std::string& method,
                                    const ChannelValue& arguments, MethodReply reply) {
  auto it = _methodHandlers.find(channel);
  if (it == _methodHandlers.end()) {
    if (reply) {
      reply(MethodResult::failure("no plug-in serves " + channel));
    }
    return;
  }
  // Calling a copy keeps the callable alive even if the handler replaces its own registration
  // while it runs.
  MethodCallHandler handler = it->second;
  // An empty reply becomes one that does nothing, so the handler can call it unconditionally.
  handler(
      method, arguments, reply ? std::move(reply) : [](const MethodResult&) {});
}

void ChannelMessenger::setMessageHandler(const std::string& channel, MessageHandler handler) {
  _messageHandlers[channel] = std::move(handler);
}

void ChannelMessenger::setMethodCallHandler(const std::string& channel, MethodCallHandler handler) {
  _methodHandlers[channel] = std::move(handler);
}

void ChannelMessenger::sendMessage(const std::string& channel, const ChannelValue& message) {
  auto it = _messageHandlers.find(channel);
  if (it == _messageHandlers.end()) {
    return;
  }
  MessageHandler handler = it->second;
  handler(message);
}

}  // namespace orlivo
