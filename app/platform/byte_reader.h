#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/error.h"

namespace orlivo {

// What went wrong while reading untrusted bytes, and where (Error::offset).
using ReadError = Error;

// Bounds-checked big-endian reader over a byte view. Every read either succeeds or records the
// first error (and the offset where it happened); after an error every further read fails too,
// so a parser can read a whole block and check once.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes, std::size_t start = 0) : _bytes(bytes), _offset(start) {}

  bool ok() const { return !_error.has_value(); }
  const std::optional<ReadError>& error() const { return _error; }
  std::size_t offset() const { return _offset; }
  std::size_t remaining() const { return _offset <= _bytes.size() ? _bytes.size() - _offset : 0; }

  std::uint8_t u8(const char* field = "byte");
  std::int8_t s8(const char* field = "signed byte");
  std::uint16_t u16(const char* field = "word");
  std::int16_t s16(const char* field = "signed word");
  std::uint32_t u32(const char* field = "32-bit number");
  // Copies n bytes; an empty result when they are not all there.
  Bytes take(std::size_t n, const char* field = "bytes");
  ByteView view(std::size_t n, const char* field = "bytes");
  void skip(std::size_t n, const char* field = "unused bytes");
  // Decodes n bytes as strict UTF-8 with every NUL character removed.
  std::string utf8Name(std::size_t n, const char* field = "name");

  // Records an error that the caller found in a value it read (range checks), at the offset
  // reached.
  void fail(ErrorCode code, std::vector<std::string> values = {});
  // The same for an error known only by its text (code kInvalidInput).
  void fail(std::string message);

 private:
  bool need(std::size_t n, const char* field);
  void record(ErrorCode code, std::vector<std::string> values, std::size_t at);

  ByteView _bytes;
  std::size_t _offset;
  std::optional<ReadError> _error;
};

}  // namespace orlivo
