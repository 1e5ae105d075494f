/*
 * Reads big-endian numbers, byte runs and text from a byte view while moving an offset forward.
 * The first error sticks: later reads return zero or empty and move nothing, so a caller can read
 * a run of fields and check for an error once at the end.
 */
#include "app/platform/byte_reader.h"

#include "app/platform/utf8.h"

namespace orlivo {

bool ByteReader::need(std::size_t n, const char* field) {
  if (_error) {
    return false;
  }
  // Comparing with what remains avoids adding n to the offset, which could overflow for a huge
  // length.
  if (remaining() < n) {
    record(ErrorCode::kTruncated, {field}, _offset);
    return false;
  }
  return true;
}

void ByteReader::record(ErrorCode code, std::vector<std::string> values, std::size_t at) {
  // Later failures are dropped, so the error names the first cause.
  if (!_error) {
    Error error = makeError(code, std::move(values));
    error.offset = at;
    _error = std::move(error);
  }
}

void ByteReader::fail(ErrorCode code, std::vector<std::string> values) {
  record(code, std::move(values), _offset);
}

void ByteReader::fail(std::string message) {
  record(ErrorCode::kInvalidInput, {std::move(message)}, _offset);
}

std::uint8_t ByteReader::u8(const char* field) {
  if (!need(1, field)) {
    return 0;
  }
  return _bytes[_offset++];
}

std::int8_t ByteReader::s8(const char* field) { return static_cast<std::int8_t>(u8(field)); }

std::uint16_t ByteReader::u16(const char* field) {
  if (!need(2, field)) {
    return 0;
  }
  // The high byte comes first: 0x01 0x2C gives 300.
  std::uint16_t v = static_cast<std::uint16_t>((_bytes[_offset] << 8) | _bytes[_offset + 1]);
  _offset += 2;
  return v;
}

// The same bits read as signed: 0xFF 0xFE gives -2.
std::int16_t ByteReader::s16(const char* field) { return static_cast<std::int16_t>(u16(field)); }

std::uint32_t ByteReader::u32(const char* field) {
  if (!need(4, field)) {
    return 0;
  }
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    v = (v << 8) | _bytes[_offset + i];
  }
  _offset += 4;
  return v;
}

ByteView ByteReader::view(std::size_t n, const char* field) {
  if (!need(n, field)) {
    return {};
  }
  ByteView v = _bytes.subspan(_offset, n);
  _offset += n;
  return v;
}

// Copies the bytes, while view refers to the reader's own.
Bytes ByteReader::take(std::size_t n, const char* field) {
  ByteView v = view(n, field);
  return Bytes(v.begin(), v.end());
}

void ByteReader::skip(std::size_t n, const char* field) { view(n, field); }

std::string ByteReader::utf8Name(std::size_t n, const char* field) {
  // Kept because view moves the offset past the text, and a malformed name is reported at its
  // first byte.
  std::size_t at = _offset;
  ByteView raw = view(n, field);
  if (!ok()) {
    return {};
  }
  std::optional<std::string> text = decodeUtf8WithoutNul(raw);
  if (!text) {
    record(ErrorCode::kMalformedText, {field}, at);
    return {};
  }
  return *text;
}

}  // namespace orlivo
