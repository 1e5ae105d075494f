/*
 * Plays the plug-in end of a Bluetooth LE channel for one virtual processor, turning method calls
 * into scheduled steps that change the link state and report events. handle() starts the step and
 * then queues the reply. Written bytes reach the processor after a short delay, and its frames
 * come back through the output callback into a byte queue drained by a chain of timers. The order
 * needed is connect, setNotifiable, then write, since answers produced before indications are on
 * are dropped.
 */
#include "simulator/simulated_ble_backend.h"

#include <algorithm>

namespace orlivo {

namespace {

constexpr const char* kMethodChannel = "bluetoothle/method";
constexpr const char* kMessageChannel = "bluetoothle/message";
constexpr const char* kServiceUuid = "0000ae00-0000-1000-8000-00805f9b34fb";
constexpr const char* kWriteUuid = "0000ae01-0000-1000-8000-00805f9b34fb";
constexpr const char* kNotifyUuid = "0000ae02-0000-1000-8000-00805f9b34fb";
constexpr const char* kGenericAccessUuid = "00001800-0000-1000-8000-00805f9b34fb";
constexpr const char* kGenericAttributeUuid = "00001801-0000-1000-8000-00805f9b34fb";
// An ATT MTU of 23 leaves 20 bytes for a value after the 3-byte ATT header, which matches
// kIndicationBytes.
constexpr int kMtu = 23;

std::string textOr(const ChannelValue& map, const std::string& key) {
  const ChannelValue* v = map.find(key);
  return v != nullptr && v->isString() ? v->asString() : std::string();
}

}  // namespace

SimulatedBleBackend::SimulatedBleBackend(Scheduler& scheduler, VirtualProcessor& processor,
                                         EventSink sendEvent)
    : _scheduler(scheduler), _processor(processor), _sendEvent(std::move(sendEvent)) {
  _processor.setOutput([this](const Bytes& frame) { queueIndications(frame); });
}

// The processor must outlive this object, because the destructor still calls it to remove the
// callback that captures this.
SimulatedBleBackend::~SimulatedBleBackend() { _processor.setOutput(nullptr); }

bool SimulatedBleBackend::addresses(const ChannelValue& arguments) {
  return textOr(arguments, "deviceId") == kDeviceId;
}

// Replaces the sink given to the constructor; the messenger is held by reference and must outlive
// the events sent through it.
void SimulatedBleBackend::serve(ChannelMessenger& messenger) {
  _sendEvent = [&messenger](const ChannelValue& e) { messenger.sendMessage(kMessageChannel, e); };
  messenger.setMethodCallHandler(
      kMethodChannel, [this](const std::string& method, const ChannelValue& arguments,
                             MethodReply reply) { handle(method, arguments, std::move(reply)); });
}

void SimulatedBleBackend::later(int delayMs, std::function<void()> fn) {
  std::weak_ptr<int> alive = _alive;
  _scheduler.after(delayMs, [alive, fn = std::move(fn)] {
    if (alive.lock()) {
      fn();
    }
  });
}

void SimulatedBleBackend::laterOnThisLink(int delayMs, std::function<void()> fn) {
  // The link number is copied now and compared when the timer fires: a step started on link 3 does
  // nothing once a disconnection has made it 4, even if a new connection is up by then.
  later(delayMs, [this, link = _link, fn = std::move(fn)] {
    if (link == _link && _connected) {
      fn();
    }
  });
}

void SimulatedBleBackend::reply(MethodReply reply, MethodResult result) {
  // A plug-in never answers from inside the call it is handling.
  if (!reply) {
    return;  // a request shared with another radio, answered by the caller
  }
  later(0, [reply = std::move(reply), result = std::move(result)] { reply(result); });
}

void SimulatedBleBackend::event(ChannelMap map) {
  if (_sendEvent) {
    _sendEvent(ChannelValue(std::move(map)));
  }
}

void SimulatedBleBackend::handle(const std::string& method, const ChannelValue& arguments,
                                 MethodReply replyTo) {
  if (method == "isAvailable") {
    reply(std::move(replyTo), MethodResult::success(true));
    return;
  }
  if (method == "startScan") {
    startScan();
  } else if (method == "stopScan") {
    // Advertising is reported once per scan; nothing to stop.
  } else if (!addresses(arguments)) {
    reply(std::move(replyTo), MethodResult::failure("unknown device"));
    return;
  } else if (method == "connect") {
    connect();
  } else if (method == "disconnect") {
    disconnect();
  } else if (method == "discoverServices") {
    discoverServices();
  } else if (method == "setNotifiable") {
    setNotifiable(arguments);
  } else if (method == "writeValue") {
    write(arguments);
  } else {
    reply(std::move(replyTo), MethodResult::failure("unknown method " + method));
    return;
  }
  // Success says only that the request was accepted: a write with no connection is ignored and
  // still answered this way.
  reply(std::move(replyTo), MethodResult::success());
}

void SimulatedBleBackend::startScan() {
  later(kAdvertiseDelayMs, [this] {
    event({{"type", "ScanResult"},
           {"name", kDeviceName},
           {"deviceId", kDeviceId},
           {"manufacturerData", Bytes{0x4F, 0x56, 0x01}},
           {"rssi", -48}});
  });
}

void SimulatedBleBackend::connect() {
  if (_connected && !_disconnecting) {
    return;
  }
  // Copied after disconnect() has raised the counter, so a reconnection survives: disconnect at 0
  // ms makes the link 1 and takes effect at 100 ms; connect at 10 ms copies 1 and, at 410 ms,
  // finds 1 and no connection.
  std::uint64_t link = _link;
  later(kConnectDelayMs, [this, link] {
    if (link != _link || _connected) {
      return;
    }
    _connected = true;
    event({{"type", "ConnectionState"}, {"deviceId", kDeviceId}, {"state", "connected"}});
    event({{"deviceId", kDeviceId}, {"mtuConfig", kMtu}});
  });
}

void SimulatedBleBackend::disconnect() {
  ++_link;  // pending steps of this connection are void
  _disconnecting = true;
  later(kDisconnectDelayMs, [this] { loseLink(); });
}

void SimulatedBleBackend::dropLink() {
  ++_link;
  loseLink();
}

void SimulatedBleBackend::loseLink() {
  bool wasConnected = _connected;
  _connected = false;
  _disconnecting = false;
  _indicating = false;
  _outgoing.clear();
  // The pending pump step is void with its link; left set, this flag would keep the next
  // connection from starting a new one.
  _pumping = false;
  _processor.connectionLost();
  // Sent after the state is cleared, so a listener that calls connect() from inside the event is
  // not turned away as already connected.
  if (wasConnected) {
    event({{"type", "ConnectionState"}, {"deviceId", kDeviceId}, {"state", "disconnected"}});
  }
}

void SimulatedBleBackend::discoverServices() {
  laterOnThisLink(kDiscoveryDelayMs, [this] {
    event({{"ServiceState", "discovered"},
           {"deviceId", kDeviceId},
           {"services", ChannelList{kGenericAccessUuid, kGenericAttributeUuid, kServiceUuid}}});
  });
}

void SimulatedBleBackend::setNotifiable(const ChannelValue& arguments) {
  if (textOr(arguments, "service") != kServiceUuid ||
      textOr(arguments, "characteristic") != kNotifyUuid) {
    return;
  }
  laterOnThisLink(kNotifiableDelayMs, [this] {
    _indicating = true;
    event({{"type", "Notifiable"}, {"characteristic", kNotifyUuid}, {"state", "ready"}});
  });
}

void SimulatedBleBackend::write(const ChannelValue& arguments) {
  const ChannelValue* value = arguments.find("value");
  if (!_connected || textOr(arguments, "characteristic") != kWriteUuid || value == nullptr ||
      !value->isBytes()) {
    return;
  }
  laterOnThisLink(kWriteDelayMs, [this, bytes = value->asBytes()] { _processor.receive(bytes); });
}

void SimulatedBleBackend::queueIndications(const Bytes& frame) {
  if (!_connected || !_indicating) {
    return;  // nobody listens: the processor's answer is lost, as over the air
  }
  // Frames are joined into one byte stream, so an indication may carry the end of one and the
  // start of the next.
  _outgoing.insert(_outgoing.end(), frame.begin(), frame.end());
  if (!_pumping) {
    _pumping = true;
    laterOnThisLink(kFirstIndicationDelayMs, [this] { sendNextIndication(); });
  }
}

void SimulatedBleBackend::sendNextIndication() {
  if (_outgoing.empty() || !_connected) {
    _pumping = false;
    _outgoing.clear();
    return;
  }
  // 45 queued bytes leave as 20, 20 and 5, at 15, 17 and 19 ms after an idle queue received them;
  // the call at 21 ms finds nothing and ends the chain.
  std::size_t n = std::min(kIndicationBytes, _outgoing.size());
  ChannelList values;
  values.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    values.emplace_back(static_cast<int>(_outgoing.front()));
    _outgoing.pop_front();
  }
  event({{"deviceId", kDeviceId},
         {"characteristicValue",
          ChannelMap{{"characteristic", kNotifyUuid}, {"value", std::move(values)}}}});
  laterOnThisLink(kIndicationGapMs, [this] { sendNextIndication(); });
}

}  // namespace orlivo
