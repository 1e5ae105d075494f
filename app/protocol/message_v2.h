#pragma once

#include "app/protocol/message.h"

namespace orlivo {

// The largest v2 frame a header can describe: four header bytes and a 16-bit body length.
// Larger frames than any known message are legal (a dump may carry bytes after its last field);
// a header claiming more than the processor ever sends is dropped by the stale-frame timeout.
inline constexpr int kMaxV2FrameLength = 0xFFFF + 4;

// Base of the long messages: the parameter dump, preset import slices and their
// acknowledgements.
//
// v2 frame: 0xFA, body length L (big-endian, counts code + data + body checksum), checksum of
// the three header bytes, code, data, checksum of code and data. Total L + 4 bytes.
class MessageV2 : public Message {
 public:
  // The payload (code byte first, body checksum excluded) of the stored or a freshly built frame.
  Bytes payload(const MessageScope& scope) const override;
  Bytes build(const MessageScope& scope) const override;
  int length() const override;
  int bodyLength() const;

  // byte 1 x 256 + byte 2 (0 when the bytes are too short).
  static int parseBodyLength(ByteView bytes);
  // byte 4 (-1 when the bytes are too short).
  static int parseCode(ByteView bytes);
  // The message object for a complete, checked v2 frame, or none for a code without a class.
  static std::unique_ptr<Message> from(Bytes frame);

 protected:
  // The payload an outgoing v2 message sends (code byte first). Received classes need not
  // override it.
  virtual Bytes buildPayload(const MessageScope& /*scope*/) const { return {}; }
};

}  // namespace orlivo
