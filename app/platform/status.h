#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/byte_reader.h"
#include "app/platform/error.h"

namespace orlivo {

// The outcome of an operation on untrusted input: success, or an error (its code, values and
// the byte offset where it was found) with its English text.
class Status {
 public:
  static Status success() { return Status(); }
  static Status failure(Error error);
  static Status failure(ErrorCode code, std::vector<std::string> values = {},
                        std::size_t offset = 0);
  // A failure known only by its text (code kInvalidInput).
  static Status failure(std::string message, std::size_t offset = 0) {
    return failure(ErrorCode::kInvalidInput, {std::move(message)}, offset);
  }
  static Status fromReader(const ByteReader& reader) {
    return reader.ok() ? success() : failure(*reader.error());
  }

  bool ok() const { return _error.code == ErrorCode::kNone; }
  ErrorCode code() const { return _error.code; }
  const Error& error() const { return _error; }
  // The English text of the error (without line or offset); empty on success.
  const std::string& message() const { return _message; }
  std::size_t offset() const { return _error.offset; }
  // "E112 message at byte N", for diagnostic lines.
  std::string describe() const;

 private:
  Error _error;
  std::string _message;
};

}  // namespace orlivo
