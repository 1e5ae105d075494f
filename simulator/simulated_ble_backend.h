#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/channel_value.h"
#include "app/platform/scheduler.h"
#include "simulator/virtual_processor.h"

namespace orlivo {

// A Bluetooth LE radio with one virtual processor in range, speaking the plug-in side of the
// channel protocol: it advertises as "DSP Simulator", connects, reports the DSP service, enables
// indications, hands written bytes to the processor and sends the processor's answers back as
// 20-byte indications, each step after a realistic delay on the scheduler.
class SimulatedBleBackend {
 public:
  using EventSink = std::function<void(const ChannelValue& event)>;

  static constexpr const char* kDeviceName = "DSP Simulator";
  static constexpr const char* kDeviceId = "5E:D5:00:00:00:01";
  static constexpr std::size_t kIndicationBytes = 20;
  // Delays in milliseconds.
  static constexpr int kAdvertiseDelayMs = 300;
  static constexpr int kConnectDelayMs = 400;
  static constexpr int kDisconnectDelayMs = 100;
  static constexpr int kDiscoveryDelayMs = 200;
  static constexpr int kNotifiableDelayMs = 100;
  static constexpr int kWriteDelayMs = 5;
  static constexpr int kFirstIndicationDelayMs = 15;
  static constexpr int kIndicationGapMs = 2;

  SimulatedBleBackend(Scheduler& scheduler, VirtualProcessor& processor, EventSink sendEvent);
  ~SimulatedBleBackend();
  SimulatedBleBackend(const SimulatedBleBackend&) = delete;
  SimulatedBleBackend& operator=(const SimulatedBleBackend&) = delete;

  // True when the request is addressed to the simulated device (by its "deviceId").
  static bool addresses(const ChannelValue& arguments);

  // Answers one request of the method channel; the reply and every event come later, from the
  // scheduler. Requests for other devices fail.
  void handle(const std::string& method, const ChannelValue& arguments, MethodReply reply);

  // Serves the method channel of `messenger` with this backend alone and sends its events on
  // the message channel (the simulator without a radio).
  void serve(ChannelMessenger& messenger);

  bool connected() const { return _connected; }
  // The radio link breaks at once (out of range, power lost): the application hears of it now.
  void dropLink();

 private:
  void later(int delayMs, std::function<void()> fn);
  // Runs fn after the delay only while the link that was up when it was started is still up.
  void laterOnThisLink(int delayMs, std::function<void()> fn);
  void reply(MethodReply reply, MethodResult result);
  void startScan();
  void connect();
  void disconnect();
  void loseLink();
  void discoverServices();
  void setNotifiable(const ChannelValue& arguments);
  void write(const ChannelValue& arguments);
  void queueIndications(const Bytes& frame);
  void sendNextIndication();
  void event(ChannelMap map);

  Scheduler& _scheduler;
  VirtualProcessor& _processor;
  EventSink _sendEvent;
  // Timers hold a weak copy; a timer firing after the backend is gone does nothing.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  std::uint64_t _link = 0;  // bumped on every disconnection, so stale steps do nothing
  bool _connected = false;
  // A disconnection was asked for and the link is still up until it takes effect; a connection
  // asked for meanwhile follows it instead of being taken for the old one.
  bool _disconnecting = false;
  bool _indicating = false;
  std::deque<std::uint8_t> _outgoing;
  bool _pumping = false;
};

}  // namespace orlivo
