#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "app/platform/byte_reader.h"

namespace orlivo {

// The outcome of an operation on untrusted input: success, or an error message and the byte
// offset where it was found.
class Status {
 public:
  static Status success() { return Status(); }
  static Status failure(std::string message, std::size_t offset = 0) {
    Status s;
    s._ok = false;
    s._message = std::move(message);
    s._offset = offset;
    return s;
  }
  static Status fromReader(const ByteReader& reader) {
    if (reader.ok()) {
      return success();
    }
    return failure(reader.error()->message, reader.error()->offset);
  }

  bool ok() const { return _ok; }
  const std::string& message() const { return _message; }
  std::size_t offset() const { return _offset; }
  // "message at byte N", for diagnostic lines and user-facing errors.
  std::string describe() const {
    return _ok ? "ok" : _message + " at byte " + std::to_string(_offset);
  }

 private:
  bool _ok = true;
  std::string _message;
  std::size_t _offset = 0;
};

}  // namespace orlivo
