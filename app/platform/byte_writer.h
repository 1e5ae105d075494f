#pragma once

#include <cstdint>
#include <string_view>

#include "app/platform/bytes.h"

namespace orlivo {

// Appends big-endian numbers to a byte string. Values wider than their field keep their low bits.
class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(std::size_t reserve) { _bytes.reserve(reserve); }

  ByteWriter& u8(int value);
  ByteWriter& u16(int value);
  ByteWriter& u32(std::uint32_t value);
  ByteWriter& bytes(ByteView data);
  ByteWriter& zeros(std::size_t count);
  // The name's UTF-8 bytes, cut on a character boundary to at most `width`, then zero bytes.
  ByteWriter& nameField(std::string_view utf8, std::size_t width);

  std::size_t size() const { return _bytes.size(); }
  const Bytes& data() const { return _bytes; }
  Bytes take() { return std::move(_bytes); }

 private:
  Bytes _bytes;
};

}  // namespace orlivo
