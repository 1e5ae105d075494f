/*
 * Builds expected frames and takes sent ones apart, so tests compare whole messages or single
 * payload fields.
 */
#include "tests/model/model_fixture.h"

namespace orlivo::testkit {

std::string ModelTest::appFrame(int code, const std::string& payloadHex) {
  Bytes payload = hexBytes(payloadHex);
  Bytes frame{0xEE, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(payload.size())};
  unsigned sum = 0;
  for (std::uint8_t b : payload) {
    frame.push_back(b);
    sum += b;
  }
  frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  return toHex(frame);
}

Bytes ModelTest::payloadOf(std::size_t n) const {
  // at() throws when fewer than n + 1 frames were sent.
  const Bytes& frame = transport.frames.at(n);
  return Bytes(frame.begin() + 3, frame.end() - 1);
}

int ModelTest::signedWordAt(const Bytes& payload, std::size_t offset) {
  // Bytes FE 3E make 65086, which the cast turns into -450.
  return static_cast<std::int16_t>((payload.at(offset) << 8) | payload.at(offset + 1));
}

}  // namespace orlivo::testkit
