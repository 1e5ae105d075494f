/*
 * Builds a big-endian byte string by appending at the end. The wider writes split down to u8, high
 * part first, and returning the writer lets calls be chained.
 */
#include "app/platform/byte_writer.h"

#include "app/platform/utf8.h"

namespace orlivo {

ByteWriter& ByteWriter::u8(int value) {
  _bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  return *this;
}

ByteWriter& ByteWriter::u16(int value) {
  u8(value >> 8);
  return u8(value);
}

ByteWriter& ByteWriter::u32(std::uint32_t value) {
  u16(static_cast<int>(value >> 16));
  return u16(static_cast<int>(value & 0xFFFF));
}

ByteWriter& ByteWriter::bytes(ByteView data) {
  _bytes.insert(_bytes.end(), data.begin(), data.end());
  return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t count) {
  _bytes.insert(_bytes.end(), count, 0);
  return *this;
}

ByteWriter& ByteWriter::nameField(std::string_view utf8, std::size_t width) {
  // The cut must not exceed width, or the unsigned subtraction below would wrap. "abc" in width 5
  // gives three bytes and two zeros.
  std::string_view cut = truncateUtf8(utf8, width);
  _bytes.insert(_bytes.end(), cut.begin(), cut.end());
  return zeros(width - cut.size());
}

}  // namespace orlivo
