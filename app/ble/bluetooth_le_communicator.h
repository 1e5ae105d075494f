#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/platform/communicator.h"
#include "app/platform/log.h"
#include "app/platform/observable.h"
#include "app/platform/scheduler.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"

namespace orlivo {

// The application's transport to the processor over the BLE plug-in: scanning for the device
// list, the connect -> discover -> indications sequence announced on "quill-topic-connection",
// received bytes into the message center, and frames written in 20-byte chunks with a pause of
// at least 10 ms after each. Registers itself as the current Communicator when made.
//
// The send queue holds at most one waiting frame per parameter: a frame for a parameter that
// already has a frame waiting (not yet started) replaces it in place, so a drag never leaves the
// processor replaying stale positions. Frames that must all arrive are never replaced, frames of
// different parameters keep their order, and the frame being written is never touched.
class BluetoothLECommunicator : public Communicator {
 public:
  static constexpr std::size_t kChunkBytes = 20;
  static constexpr int kChunkGapMs = 10;

  // Talks to the processor through the plug-in client `ble`, pacing chunks on `scheduler`; hands
  // received bytes to `messages`, announces the link's stages on `bus` and takes the frames sent
  // through `transport`. All must outlive the link.
  using Collaborators = orlivo::Collaborators<BluetoothLE, Scheduler, MessageCenter,
                                              BroadcastReceiver, CurrentTransport, Log>;
  BluetoothLECommunicator(BluetoothLE& ble, Scheduler& scheduler, MessageCenter& messages,
                          BroadcastReceiver& bus, CurrentTransport& transport, Log& log);
  ~BluetoothLECommunicator() override;

  // Subscribes onResult to the scan results, then asks the plug-in to scan.
  void startScan(std::function<void(const ScanResult&)> onResult);
  // Cancels the scan subscription (the plug-in keeps scanning until stopScan is requested).
  void stopListen();
  // Remembers the device and asks the plug-in to connect to it.
  void connect(const std::string& deviceId);
  // Asks the plug-in to disconnect; the device stays remembered until the plug-in reports it.
  void disconnect();

  // Queues one frame for writing while a device is remembered, drops it otherwise; replaces a
  // waiting frame of the same parameter. Always true.
  bool sendData(const Bytes& bytes) override;

  const std::optional<std::string>& deviceId() const { return _deviceId; }
  bool busy() const { return _busy; }
  std::size_t queuedFrames() const { return _queue.size(); }
  // The frames waiting behind the one being written, in the order they will be written.
  std::vector<Bytes> waitingFrames() const;
  // Notifies each time the writer falls idle: the last chunk of the last queued frame and its
  // pause are over, or the link went down and what was left was dropped.
  Observable& writerIdle() { return _writerIdle; }

 private:
  struct Waiting {
    Bytes frame;
    std::optional<Bytes> parameter;  // none: must arrive, never replaced
  };

  void enqueue(const Bytes& frame);
  void send();
  void writeNextChunk();
  void finishFrame();
  void abandonWriting();

  void onConnectionChange(const std::string& deviceId, BlueConnectionState state);
  void onServiceDiscovered(const std::string& deviceId, const std::string& uuid);
  void onNotifiableChange(const std::string& characteristic, bool ready);
  void onValueChange(const std::string& deviceId, const std::string& characteristic,
                     const Bytes& value);

  BluetoothLE& _ble;
  Scheduler& _scheduler;
  MessageCenter& _messages;
  BroadcastReceiver& _bus;
  Logger _log;
  std::optional<std::string> _deviceId;
  std::string _serviceUuid = ble::kServiceUuid;
  bool _busy = false;
  std::deque<Waiting> _queue;
  Bytes _frame;               // the frame being written
  bool _frameSecret = false;  // it carries a password: no payload byte in a log line
  std::size_t _offset = 0;
  std::optional<TimerId> _gapTimer;
  Observable _writerIdle;
  StreamSubscription _scanSubscription;
};

}  // namespace orlivo
