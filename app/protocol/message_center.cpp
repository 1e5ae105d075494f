/*
 * Sends outgoing messages, cuts the received byte stream into frames and lets the resulting
 * messages handle themselves. onReceive() appends a chunk and loops: parseMessage() picks the
 * parser by start byte, the parser checks and consumes one frame, and deliver() runs its message.
 * The parsers share _buffer and _start: bytes before _start are spent, and compact() may remove
 * them once the loop has ended. If an unfinished frame remains then, watchForStaleFrame() puts a
 * time limit on it.
 */
#include "app/protocol/message_center.h"

#include <algorithm>

#include "app/protocol/message_v2.h"

namespace orlivo {

namespace {

constexpr int kAuthenticateCode = 0xF0;
constexpr int kPasswordCode = 0xF1;

}  // namespace

std::string loggableFrameHex(ByteView frame) {
  bool secret = frame.size() >= 3 && frame[0] == kAppStartByte &&
                (frame[1] == kAuthenticateCode || frame[1] == kPasswordCode);
  if (!secret) {
    return toHex(frame);
  }
  // Start byte, code and length stay readable, so the log still shows which message was sent.
  return toHex(frame.first(3)) + "<hidden>";
}

// _scope takes a copy of _log, so _log must stay declared before _scope in the class.
MessageCenter::MessageCenter(Communicator& transport, Scheduler& scheduler, Log& log,
                             DataCenter& store, DeviceState& deviceState, BroadcastReceiver& bus,
                             const Clock& clock)
    : _transport(transport),
      _scheduler(scheduler),
      _log(log, LogModule::kProtocol),
      _scope{store, deviceState, bus, *this, clock, _log} {}

void MessageCenter::sendMessage(const Message& message) {
  Bytes frame = message.data(_scope);
  _log.debugLazily([&] { return "SENDING: " + loggableFrameHex(frame); });
  _transport.sendData(frame);
}

void MessageCenter::onReceive(ByteView chunk) {
  _buffer.insert(_buffer.end(), chunk.begin(), chunk.end());
  if (_dispatching) {
    return;  // the running loop below picks these bytes up
  }
  _dispatching = true;
  // Clears the flag on every way out, an exception from a handler included; left set, it would
  // make later chunks pile up without being parsed.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_dispatching};

  // A discarded frame yields no message but the loop goes on, so good frames behind it are still
  // delivered; only kWaiting ends it early.
  while (bufferedBytes() > 0) {
    Parsed parsed = parseMessage();
    if (parsed.step == Step::kWaiting) {
      break;
    }
    if (parsed.message) {
      deliver(*parsed.message);
    }
  }
  compact();
  watchForStaleFrame();
}

MessageCenter::~MessageCenter() {
  if (_staleTimer) {
    // The pending callback captures this, so it must not outlive the object.
    _scheduler.cancel(*_staleTimer);
  }
}

// Restarts the limit after each handled chunk, so it measures silence since the last bytes and not
// the age of the frame.
void MessageCenter::watchForStaleFrame() {
  if (_staleTimer) {
    _scheduler.cancel(*_staleTimer);
    _staleTimer.reset();
  }
  if (bufferedBytes() == 0) {
    return;
  }
  _staleTimer = _scheduler.after(kStaleFrameTimeoutMs, [this] {
    // The timer has fired, so its id is forgotten before anything else; otherwise the next chunk
    // would cancel a spent id.
    _staleTimer.reset();
    _log.warning("discarding " + std::to_string(bufferedBytes()) + " bytes of an unfinished frame");
    reportLost(ByteView(_buffer.data() + _start, bufferedBytes()));
    clear();
  });
}

void MessageCenter::deliver(Message& message) {
  _log.debugLazily([&] { return "Message: " + message.name(); });
  _log.debugLazily([&] { return "LEN: " + std::to_string(message.length()); });
  Status status = message.receive(_scope);
  if (!status.ok()) {
    _log.warning(message.name() + " receive failed: " + status.describe());
  }
  if (_deliveryObserver) {
    _deliveryObserver(message);
  }
}

void MessageCenter::clear() {
  _buffer.clear();
  _start = 0;
}

// Moves only the offset, never the bytes: parseV1() and parseV2() still read the code from their
// view of the buffer after consuming the frame.
void MessageCenter::consume(std::size_t n) { _start += std::min(n, bufferedBytes()); }

// Erasing shifts all remaining bytes, so it waits until more than 4096 bytes and over half the
// buffer are spent: 5000 of 9000 are erased, 5000 of 12000 are kept for now.
void MessageCenter::compact() {
  if (_start == _buffer.size()) {
    clear();
  } else if (_start > 4096 && _start * 2 > _buffer.size()) {
    _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(_start));
    _start = 0;
  }
}

MessageCenter::Parsed MessageCenter::parseMessage() {
  ByteView bytes(_buffer.data() + _start, bufferedBytes());
  if (bytes[0] == kDeviceStartByte) {
    return parseV1(bytes);
  }
  if (bytes[0] == kV2StartByte) {
    return parseV2(bytes);
  }
  // Noise between frames: everything up to the next chunk is dropped.
  _log.warning("dropped " + std::to_string(bytes.size()) + " bytes without a start byte");
  clear();
  return {Step::kWaiting, nullptr};
}

MessageCenter::Parsed MessageCenter::parseV1(ByteView bytes) {
  if (bytes.size() < static_cast<std::size_t>(kMinFrameLength)) {
    return {Step::kWaiting, nullptr};
  }
  std::size_t n = bytes[2];
  std::size_t total = n + 4;
  if (bytes.size() < total) {
    return {Step::kWaiting, nullptr};
  }
  ByteView frame = bytes.first(total);
  // The sum covers the payload alone: with N = 2 it adds bytes 3 and 4 and is compared with byte
  // 5.
  std::uint8_t sum = Message::checksum(frame.subspan(3, n));
  if (sum != frame[n + 3]) {
    _log.warning("checksum error: " + std::to_string(sum));
    reportLost(frame);
    consume(total);
    return {Step::kDiscarded, nullptr};
  }
  // The message gets its own copy, because a chunk arriving during its handling can reallocate
  // _buffer.
  std::unique_ptr<Message> message = Message::from(Bytes(frame.begin(), frame.end()));
  consume(total);
  if (!message) {
    _log.warning("unknown message code: " + std::to_string(frame[1]));
    return {Step::kDiscarded, nullptr};
  }
  return {Step::kMessage, std::move(message)};
}

MessageCenter::Parsed MessageCenter::parseV2(ByteView bytes) {
  if (bytes.size() < static_cast<std::size_t>(kMinFrameLength)) {
    _log.debug("v2: data.length < Message.minLength");
    return {Step::kWaiting, nullptr};
  }
  if (Message::checksum(bytes.first(3)) != bytes[3]) {
    // An untrusted header says nothing about the frame's length: give up its start byte only.
    _log.warning("v2: head checksum !=");
    consume(1);
    return {Step::kDiscarded, nullptr};
  }
  int bodyLength = MessageV2::parseBodyLength(bytes);
  int total = bodyLength + 4;
  // The body length counts the code and the body checksum, so 2 is the least; with 1, the checksum
  // itself would be read as the code.
  if (bodyLength < 2 || total > kMaxV2FrameLength) {
    _log.warning("v2: impossible body length " + std::to_string(bodyLength));
    consume(1);
    return {Step::kDiscarded, nullptr};
  }
  // Must come before the completeness check, or partial frames would report no progress.
  reportInitProgress(bytes, total);
  if (bytes.size() < static_cast<std::size_t>(total)) {
    _log.debug("v2: length <");
    return {Step::kWaiting, nullptr};
  }
  ByteView frame = bytes.first(static_cast<std::size_t>(total));
  // A body length of 3 gives a total of 7: bytes 4 and 5 are summed and byte 6 is the checksum.
  std::uint8_t sum = Message::checksum(frame.subspan(4, static_cast<std::size_t>(bodyLength - 1)));
  std::uint8_t received = frame[static_cast<std::size_t>(total - 1)];
  if (sum != received) {
    _log.warning("v2: payload checksum  != ");
    _log.warning(std::to_string(sum) + " != " + std::to_string(received));
    reportLost(frame);
    consume(static_cast<std::size_t>(total));
    return {Step::kDiscarded, nullptr};
  }
  std::unique_ptr<Message> message = MessageV2::from(Bytes(frame.begin(), frame.end()));
  consume(static_cast<std::size_t>(total));
  if (!message) {
    _log.warning("unknown v2 message code: " + std::to_string(frame[4]));
    return {Step::kDiscarded, nullptr};
  }
  return {Step::kMessage, std::move(message)};
}

void MessageCenter::reportLost(ByteView frameStart) {
  if (!_lostFrame || frameStart.empty()) {
    return;
  }
  LostFrame lost;
  lost.startByte = frameStart[0];
  // v1: start byte, code; v2: start byte, two length bytes, header checksum, code.
  const std::size_t codeAt = lost.startByte == kV2StartByte ? 4 : 1;
  if (frameStart.size() > codeAt) {
    lost.code = frameStart[codeAt];
  }
  _lostFrame(lost);
}

void MessageCenter::reportInitProgress(ByteView bytes, int total) {
  // A parameter dump (code 0) behind a valid header: progress is bytes seen over frame length,
  // clamped so that bytes of a following frame in the same chunk never push it past 1.
  if (bytes.size() < 5 || bytes[4] != 0 || !_initProgress) {
    return;
  }
  int received = static_cast<int>(std::min<std::size_t>(bytes.size(), total));
  _initProgress(total, received);
}

}  // namespace orlivo
