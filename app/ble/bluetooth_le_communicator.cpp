/*
 * Carries frames to the device in small timed chunks and turns the plug-in's events into link
 * stages and received bytes. A frame goes from sendData into the queue, send takes the front one,
 * and writeNextChunk then calls itself through a timer until finishFrame starts the next. One
 * flag, _busy, keeps a single frame in progress. On the way up, a connection leads to service
 * discovery, the matching service to enabling indications, and their readiness to the last stage
 * announced. A disconnection resets the writer and the receiver together.
 */
#include "app/ble/bluetooth_le_communicator.h"

#include <algorithm>

#include "app/platform/log.h"
#include "app/protocol/message_center.h"
#include "app/protocol/parameter_key.h"
#include "app/store/broadcast_receiver.h"

namespace orlivo {

BluetoothLECommunicator::BluetoothLECommunicator(BluetoothLE& ble, Scheduler& scheduler,
                                                 MessageCenter& messages, BroadcastReceiver& bus,
                                                 CurrentTransport& transport, Log& log)
    : _ble(ble),
      _scheduler(scheduler),
      _messages(messages),
      _bus(bus),
      _log(log, LogModule::kLink) {
  _ble.setConnectionHandler(
      [this](const std::string& id, BlueConnectionState state) { onConnectionChange(id, state); });
  _ble.setServiceHandler(
      [this](const std::string& id, const std::string& uuid) { onServiceDiscovered(id, uuid); });
  _ble.setNotifiableHandler([this](const std::string& characteristic, bool ready) {
    onNotifiableChange(characteristic, ready);
  });
  _ble.setValueHandler([this](const std::string& id, const std::string& characteristic,
                              const Bytes& value) { onValueChange(id, characteristic, value); });
  attachTo(transport);
}

// The timer and the four handlers capture this, so they are all removed before the object goes.
BluetoothLECommunicator::~BluetoothLECommunicator() {
  if (_gapTimer) {
    _scheduler.cancel(*_gapTimer);
  }
  _ble.setConnectionHandler(nullptr);
  _ble.setServiceHandler(nullptr);
  _ble.setNotifiableHandler(nullptr);
  _ble.setValueHandler(nullptr);
}

// Listens before asking for the scan, so the first results are not missed. A second call replaces
// the earlier listener.
void BluetoothLECommunicator::startScan(std::function<void(const ScanResult&)> onResult) {
  _scanSubscription.cancel();
  _scanSubscription = _ble.scanResultStream().listen(std::move(onResult));
  _ble.startScan();
}

void BluetoothLECommunicator::stopListen() { _scanSubscription.cancel(); }

// sendData tests only _deviceId, so frames are accepted from here on, before the link is reported
// up.
void BluetoothLECommunicator::connect(const std::string& deviceId) {
  _deviceId = deviceId;
  _ble.connect(deviceId);
}

void BluetoothLECommunicator::disconnect() {
  if (_deviceId) {
    _ble.disconnect(*_deviceId);
  }
}

bool BluetoothLECommunicator::sendData(const Bytes& bytes) {
  _log.debugLazily([&] { return "sendData: " + loggableFrameHex(bytes); });
  if (!_deviceId) {
    return true;  // no device: dropped, the sender is not told
  }
  enqueue(bytes);
  send();
  return true;
}

// With A1 and B1 waiting, a new A2 for the same parameter as A1 gives A2, B1. A frame without a
// parameter key is appended at the end. The frame being written has already left the queue, so it
// cannot be matched here.
void BluetoothLECommunicator::enqueue(const Bytes& frame) {
  std::optional<Bytes> parameter = parameterKeyOf(frame);
  if (parameter) {
    auto same = std::find_if(_queue.begin(), _queue.end(),
                             [&](const Waiting& w) { return w.parameter == parameter; });
    if (same != _queue.end()) {
      same->frame = frame;  // in place: the parameter keeps its turn, the stale value is gone
      return;
    }
  }
  _queue.push_back({frame, std::move(parameter)});
}

std::vector<Bytes> BluetoothLECommunicator::waitingFrames() const {
  std::vector<Bytes> frames;
  frames.reserve(_queue.size());
  for (const Waiting& w : _queue) {
    frames.push_back(w.frame);
  }
  return frames;
}

// Starts the front frame unless one is in progress; in that case finishFrame calls here again when
// it is done.
void BluetoothLECommunicator::send() {
  if (_busy || _queue.empty()) {
    return;
  }
  _busy = true;
  _frame = std::move(_queue.front().frame);
  _queue.pop_front();
  _offset = 0;
  // Decided on the whole frame: if its loggable form differs from the plain hex, something in it
  // is masked. A later chunk alone could not show this.
  _frameSecret = loggableFrameHex(_frame) != toHex(_frame);
  writeNextChunk();
}

// A 45-byte frame goes out as 20, 20 and 5 bytes from offsets 0, 20 and 40. The fourth call finds
// the offset at 45 and finishes, so the last chunk gets its pause too before another frame starts.
void BluetoothLECommunicator::writeNextChunk() {
  _gapTimer.reset();
  if (!_deviceId) {
    abandonWriting();
    return;
  }
  if (_offset >= _frame.size()) {
    finishFrame();
    return;
  }
  std::size_t length = std::min(kChunkBytes, _frame.size() - _offset);
  Bytes chunk(_frame.begin() + static_cast<std::ptrdiff_t>(_offset),
              _frame.begin() + static_cast<std::ptrdiff_t>(_offset + length));
  _log.debugLazily([&] {
    // A password frame's later chunks hold only payload bytes: hide them as a whole.
    std::string shown = !_frameSecret  ? toHex(chunk)
                        : _offset == 0 ? loggableFrameHex(chunk)
                                       : std::string("<hidden>");
    return "write20Bytes: " + shown;
  });
  // Moved on only after the log line above, which tests for offset 0 to recognise the first chunk.
  _offset += length;
  _ble.writeValue(*_deviceId, chunk);
  // The gap is a timer, not a sleep: the application thread stays responsive, and a
  // disconnection handled during the gap stops the writer at the next step.
  _gapTimer = _scheduler.after(kChunkGapMs, [this] { writeNextChunk(); });
}

// _busy must be cleared before send, which returns at once while it is set. If send starts another
// frame it sets the flag again, and the idle notice waits.
void BluetoothLECommunicator::finishFrame() {
  _frame.clear();
  _offset = 0;
  _busy = false;
  send();
  if (!_busy) {
    _writerIdle.notify();
  }
}

void BluetoothLECommunicator::abandonWriting() {
  if (_gapTimer) {
    _scheduler.cancel(*_gapTimer);
    _gapTimer.reset();
  }
  _queue.clear();
  _frame.clear();
  _offset = 0;
  _busy = false;
  _writerIdle.notify();
}

void BluetoothLECommunicator::onConnectionChange(const std::string& deviceId,
                                                 BlueConnectionState state) {
  if (state == BlueConnectionState::kConnected) {
    _bus.publish(topics::kConnection, ConnectionStage::kLinkUp);
    _ble.discoverServices(deviceId);
    return;
  }
  _log.info("断开连接：" + deviceId);
  // Reset before abandonWriting, whose idle notice may prompt a listener to send: with no device
  // remembered, that frame is dropped instead of queued for the dead link.
  _deviceId.reset();
  // Nothing written so far can reach the next connection: the rest of the frame, the queue and
  // any partial frame received are dropped, and the writer is ready again.
  abandonWriting();
  _messages.clear();
  _bus.publish(topics::kConnection, ConnectionStage::kDown);
}

void BluetoothLECommunicator::onServiceDiscovered(const std::string& deviceId,
                                                  const std::string& uuid) {
  // Called once for each service found; only the one with the expected UUID leads on to the
  // indications.
  _log.debug("_handleServiceDiscovery " + deviceId + ", " + uuid);
  if (uuid != _serviceUuid) {
    return;
  }
  _log.info("*** " + uuid);
  _ble.setNotifiable(deviceId);
}

void BluetoothLECommunicator::onNotifiableChange(const std::string& characteristic, bool ready) {
  _log.debug("_handleNotifiableChange " + characteristic + ", " + (ready ? "true" : "false"));
  if (ready) {
    _bus.publish(topics::kConnection, ConnectionStage::kIndicationsReady);
  }
}

void BluetoothLECommunicator::onValueChange(const std::string& deviceId,
                                            const std::string& characteristic, const Bytes& value) {
  _log.debugLazily([&] {
    return "_handleValueChange " + deviceId + ", " + characteristic + ", " + toHex(value);
  });
  _messages.onReceive(value);
}

}  // namespace orlivo
