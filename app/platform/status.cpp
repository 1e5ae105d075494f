/*
 * Builds failures with their English text made once, up front, so message() only returns it.
 */
#include "app/platform/status.h"

#include "app/platform/error_texts.h"

namespace orlivo {

Status Status::failure(Error error) {
  Status s;
  // ok() tests for kNone, so a failure carrying that code would otherwise read as success.
  if (error.code == ErrorCode::kNone) {
    error.code = ErrorCode::kInvalidInput;
  }
  // Must come before the move below, which empties the error.
  s._message = errorText(error, Language::kEnglish);
  s._error = std::move(error);
  return s;
}

Status Status::failure(ErrorCode code, std::vector<std::string> values, std::size_t offset) {
  Error error = makeError(code, std::move(values));
  error.offset = offset;
  return failure(std::move(error));
}

std::string Status::describe() const {
  return ok() ? "ok"
              : errorCodeTag(_error.code) + " " + _message + " at byte " +
                    std::to_string(_error.offset);
}

}  // namespace orlivo
