#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/platform/channel_messenger.h"

namespace orlivo::testkit {

// A scripted stand-in for the native plug-in: records every request, answers each one at once
// (success with a null value unless a method's answer is set) and sends whatever events a test
// asks for.
class FakeBlePlugin {
 public:
  struct Request {
    std::string method;
    ChannelValue arguments;
  };

  explicit FakeBlePlugin(ChannelMessenger& messenger) : _messenger(messenger) {
    messenger.setMethodCallHandler(
        ble::kMethodChannel,
        [this](const std::string& method, const ChannelValue& arguments, const MethodReply& reply) {
          requests.push_back({method, arguments});
          if (onRequest) {
            onRequest(method, arguments);
          }
          auto it = answers.find(method);
          reply(it == answers.end() ? MethodResult::success() : it->second);
        });
  }

  void send(const ChannelMap& event) { _messenger.sendMessage(ble::kMessageChannel, event); }

  void sendConnection(const std::string& deviceId, const std::string& state) {
    send({{"type", "ConnectionState"}, {"deviceId", deviceId}, {"state", state}});
  }

  void sendValue(const std::string& deviceId, const Bytes& bytes) {
    ChannelList values;
    for (std::uint8_t b : bytes) {
      values.emplace_back(static_cast<int>(b));
    }
    send({{"deviceId", deviceId},
          {"characteristicValue",
           ChannelMap{{"characteristic", ble::kNotifyCharacteristicUuid}, {"value", values}}}});
  }

  // Requests with this method name, in order.
  std::vector<Request> requestsOf(const std::string& method) const {
    std::vector<Request> out;
    for (const Request& r : requests) {
      if (r.method == method) {
        out.push_back(r);
      }
    }
    return out;
  }

  // The "value" bytes of every writeValue request, in order.
  std::vector<Bytes> writtenChunks() const {
    std::vector<Bytes> out;
    for (const Request& r : requestsOf("writeValue")) {
      out.push_back(r.arguments.at("value").asBytes());
    }
    return out;
  }

  std::vector<Request> requests;
  std::map<std::string, MethodResult> answers;
  std::function<void(const std::string&, const ChannelValue&)> onRequest;

 private:
  ChannelMessenger& _messenger;
};

}  // namespace orlivo::testkit
