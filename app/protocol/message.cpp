/*
 * Builds v1 frames for sending and turns complete v1 frames from the processor into message
 * objects. from() picks the class by the code byte and stores the frame in the object; from then
 * on data() and length() answer from those bytes instead of building.
 */
#include "app/protocol/message.h"

#include "app/protocol/message_factory.h"

namespace orlivo {

Bytes Message::payload(const MessageScope& /*scope*/) const { return storedPayload(); }

Bytes Message::storedPayload() const {
  if (!_data || _data->size() < static_cast<std::size_t>(kMinFrameLength)) {
    return {};
  }
  // Skips start, code and length and leaves out the checksum: a 6-byte frame yields bytes 3 and 4.
  return Bytes(_data->begin() + 3, _data->end() - 1);
}

Bytes Message::build(const MessageScope& scope) const {
  Bytes body = payload(scope);
  Bytes frame;
  frame.reserve(body.size() + 4);
  frame.push_back(kAppStartByte);
  frame.push_back(static_cast<std::uint8_t>(code()));
  // The length byte comes from payloadLength(), not from body.size(), so a class must keep the two
  // equal or the checksum is looked for at the wrong offset.
  frame.push_back(static_cast<std::uint8_t>(payloadLength()));
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(checksum(body));
  return frame;
}

int Message::length() const {
  if (_data) {
    return static_cast<int>(_data->size());
  }
  return payloadLength() + 4;
}

Status Message::receive(const MessageScope& /*scope*/) { return Status::success(); }

Bytes Message::data(const MessageScope& scope) const { return _data ? *_data : build(scope); }

std::uint8_t Message::checksum(ByteView bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) {
    sum += b;
  }
  return static_cast<std::uint8_t>(sum & 0xFF);
}

bool Message::checkStart(ByteView bytes) {
  return !bytes.empty() && (bytes[0] == kDeviceStartByte || bytes[0] == kV2StartByte);
}

std::unique_ptr<Message> Message::from(Bytes frame) {
  if (frame.size() < 2) {
    return nullptr;
  }
  std::unique_ptr<Message> message = createIncomingV1(frame[1]);
  if (message) {
    message->setData(std::move(frame));
  }
  return message;
}

}  // namespace orlivo
