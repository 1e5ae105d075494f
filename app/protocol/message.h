#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/status.h"
#include "app/protocol/message_scope.h"

namespace orlivo {

inline constexpr std::uint8_t kAppStartByte = 0xEE;     // v1 frames the application sends
inline constexpr std::uint8_t kDeviceStartByte = 0xEF;  // v1 frames the processor sends
inline constexpr std::uint8_t kV2StartByte = 0xFA;      // v2 frames, both directions
inline constexpr int kMinFrameLength = 4;

// Base of every protocol message. An outgoing message carries only its addressing values and
// reads its payload from the scope's store when the frame is built; a received one keeps its
// frame and is handled within the scope it is delivered to.
//
// v1 frame: start, code, payload length N, N payload bytes, checksum of the payload.
class Message {
 public:
  virtual ~Message() = default;

  // The class name, as diagnostic lines and the command-line tool show it.
  virtual std::string name() const = 0;
  virtual int code() const = 0;
  virtual int payloadLength() const = 0;
  // The payload bytes: of the stored frame when there is one, else read from the store.
  virtual Bytes payload(const MessageScope& scope) const;
  // The complete frame of an outgoing message.
  virtual Bytes build(const MessageScope& scope) const;
  // Frame length in bytes.
  virtual int length() const;
  // Handles a received message; an error leaves everything read after the failing field alone.
  virtual Status receive(const MessageScope& scope);
  // Messages that carry a password never show their payload in a log line.
  virtual bool carriesSecret() const { return false; }

  // The stored frame if present, otherwise a freshly built one.
  Bytes data(const MessageScope& scope) const;
  bool hasData() const { return _data.has_value(); }
  void setData(Bytes frame) { _data = std::move(frame); }

  // Sum of the bytes modulo 256.
  static std::uint8_t checksum(ByteView bytes);
  // True when byte 0 is a start byte the processor uses (0xEF or 0xFA).
  static bool checkStart(ByteView bytes);
  // The message object for a complete, checked v1 frame from the processor, or none for a code
  // without a class.
  static std::unique_ptr<Message> from(Bytes frame);

 protected:
  // The payload bytes of the stored v1 frame (between offset 3 and the checksum).
  Bytes storedPayload() const;

  std::optional<Bytes> _data;
};

}  // namespace orlivo
