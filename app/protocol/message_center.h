#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/platform/communicator.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/protocol/message.h"

namespace orlivo {

// A partial frame left this long without new bytes is discarded: the processor streams a frame
// without pauses, so such bytes are the remains of a broken transfer.
inline constexpr int kStaleFrameTimeoutMs = 2000;

// The one place every outgoing message is sent through and every received byte is reassembled
// into messages and dispatched.
//
// Received bytes are kept in one buffer across chunks. Frames are cut from its head; a frame with
// a bad checksum, a code without a class or an impossible v2 header is discarded so that later
// frames are still delivered, and bytes that do not begin with a start byte are dropped. The
// buffer never holds more than one partial frame plus the chunk that just arrived.
class MessageCenter {
 public:
  // Reports dump progress: total frame length and bytes received so far (never above total).
  using InitProgressHandler = std::function<void(int total, int received)>;
  // A frame discarded on the way (cut by a silence, or spoiled): its framing's start byte, and
  // its message code when the bytes reached it. What it carried never arrives.
  struct LostFrame {
    std::uint8_t startByte = 0;
    std::optional<int> code;
  };
  using LostFrameHandler = std::function<void(const LostFrame& lost)>;
  // Sees every received message after it was handled, whatever its handling reported.
  using DeliveryObserver = std::function<void(const Message& message)>;

  // Frames go to `transport`; `scheduler` times out unfinished frames; `log` gets the protocol's
  // diagnostic lines; messages read and write `store` and `deviceState`, announce on `bus` and
  // date their frames by `clock` (see MessageScope). All must outlive the message center.
  using Collaborators = orlivo::Collaborators<CurrentTransport, Scheduler, Log, DataCenter,
                                              DeviceState, BroadcastReceiver, Clock>;
  MessageCenter(Communicator& transport, Scheduler& scheduler, Log& log, DataCenter& store,
                DeviceState& deviceState, BroadcastReceiver& bus, const Clock& clock);
  MessageCenter(const MessageCenter&) = delete;
  MessageCenter& operator=(const MessageCenter&) = delete;

  // What the messages sent and delivered here work on.
  const MessageScope& scope() const { return _scope; }

  // Builds the frame (reading the payload from the store now) and hands it to the transport.
  // Fire-and-forget: nothing is reported back.
  void sendMessage(const Message& message);

  // Appends a chunk received from the processor and delivers every complete frame in it, in
  // order. A chunk arriving while a message is being handled is queued behind it.
  void onReceive(ByteView chunk);

  // Drops any partial frame (the link went down).
  void clear();

  ~MessageCenter();

  // The device model installs this at start-up; the hook runs on every parse attempt of a
  // parameter dump, so progress advances chunk by chunk.
  void setInitProgressHandler(InitProgressHandler handler) { _initProgress = std::move(handler); }
  // The device model installs this at start-up, to tell the user what of the processor's answer
  // was lost.
  void setLostFrameHandler(LostFrameHandler handler) { _lostFrame = std::move(handler); }
  // One observer at a time; an empty function removes it.
  void setDeliveryObserver(DeliveryObserver observer) { _deliveryObserver = std::move(observer); }

  std::size_t bufferedBytes() const { return _buffer.size() - _start; }

 private:
  enum class Step { kMessage, kDiscarded, kWaiting };
  struct Parsed {
    Step step;
    std::unique_ptr<Message> message;
  };

  Parsed parseMessage();
  Parsed parseV1(ByteView bytes);
  Parsed parseV2(ByteView bytes);
  void reportInitProgress(ByteView bytes, int total);
  void reportLost(ByteView frameStart);
  void consume(std::size_t n);
  void deliver(Message& message);
  void compact();
  void watchForStaleFrame();

  Communicator& _transport;
  Scheduler& _scheduler;
  Logger _log;
  MessageScope _scope;
  Bytes _buffer;
  std::size_t _start = 0;  // bytes before this offset were consumed
  bool _dispatching = false;
  std::optional<TimerId> _staleTimer;
  InitProgressHandler _initProgress;
  LostFrameHandler _lostFrame;
  DeliveryObserver _deliveryObserver;
};

// The frame as hexadecimal for a log line; the payload of a password-carrying frame is hidden.
std::string loggableFrameHex(ByteView frame);

}  // namespace orlivo
