#pragma once

#include <cstdint>

#include "app/platform/bytes.h"

namespace orlivo::testkit {

// Frames as the application sends them, written out by hand from the byte tables.
// Appends the payload and its checksum (the 8-bit sum of its bytes).
inline Bytes withPayload(Bytes frame, const Bytes& payload) {
  unsigned sum = 0;
  for (std::uint8_t b : payload) {
    frame.push_back(b);
    sum += b;
  }
  frame.push_back(static_cast<std::uint8_t>(sum));
  return frame;
}

inline Bytes appFrame(int code, const Bytes& payload) {
  return withPayload(
      {0xEE, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(payload.size())}, payload);
}

inline Bytes v2AppFrame(const Bytes& payload) {
  std::size_t l = payload.size() + 1;
  Bytes frame{0xFA, static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l)};
  frame.push_back(static_cast<std::uint8_t>(0xFA + frame[1] + frame[2]));
  return withPayload(frame, payload);
}

// The connection request built on 2024-03-05 07:08:09.
inline Bytes initFrame() {
  return appFrame(0xF7, {0x10, 0x07, 0xE8, 0x03, 0x05, 0x07, 0x08, 0x09});
}

inline Bytes authenticate(std::uint32_t password) {
  return appFrame(
      0xF0,
      {0x10, static_cast<std::uint8_t>(password >> 24), static_cast<std::uint8_t>(password >> 16),
       static_cast<std::uint8_t>(password >> 8), static_cast<std::uint8_t>(password), 1, 0, 0, 0});
}

}  // namespace orlivo::testkit
