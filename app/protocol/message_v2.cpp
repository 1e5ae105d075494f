/*
 * Builds and takes apart v2 frames, whose header has its own checksum so that the length can be
 * checked before the body has arrived. A stored frame is read in place of building; without one,
 * payload() takes the bytes from buildPayload().
 */
#include "app/protocol/message_v2.h"

#include "app/protocol/message_factory.h"

namespace orlivo {

Bytes MessageV2::payload(const MessageScope& scope) const {
  if (!_data) {
    return buildPayload(scope);
  }
  int l = parseBodyLength(*_data);
  if (l < 1 || _data->size() < static_cast<std::size_t>(l) + 4) {
    return {};
  }
  // The end offset 3 + l leaves out the body checksum: for l = 3 the result is bytes 4 and 5.
  return Bytes(_data->begin() + 4, _data->begin() + 3 + l);
}

Bytes MessageV2::build(const MessageScope& scope) const {
  Bytes p = payload(scope);
  // The extra 1 is the body checksum. A 300-byte payload gives l = 301, sent as 1 and 45 (1 x 256
  // + 45).
  std::size_t l = p.size() + 1;
  Bytes frame;
  frame.reserve(p.size() + 5);
  frame.push_back(kV2StartByte);
  frame.push_back(static_cast<std::uint8_t>(l >> 8));
  frame.push_back(static_cast<std::uint8_t>(l & 0xFF));
  frame.push_back(checksum(ByteView(frame.data(), 3)));
  frame.insert(frame.end(), p.begin(), p.end());
  frame.push_back(checksum(p));
  return frame;
}

int MessageV2::bodyLength() const {
  if (_data) {
    return parseBodyLength(*_data);
  }
  return payloadLength() + 1;
}

int MessageV2::length() const { return bodyLength() + 4; }

int MessageV2::parseBodyLength(ByteView bytes) {
  if (bytes.size() < 3) {
    return 0;
  }
  return bytes[1] * 256 + bytes[2];
}

int MessageV2::parseCode(ByteView bytes) { return bytes.size() < 5 ? -1 : bytes[4]; }

std::unique_ptr<Message> MessageV2::from(Bytes frame) {
  int code = parseCode(frame);
  if (code < 0) {
    return nullptr;
  }
  std::unique_ptr<Message> message = createIncomingV2(code);
  if (message) {
    message->setData(std::move(frame));
  }
  return message;
}

}  // namespace orlivo
