#pragma once

#include "app/platform/byte_reader.h"

namespace orlivo {

// True when value is one of 0..count-1.
constexpr bool inRange(int value, int count) { return value >= 0 && value < count; }

// Records "`what` out of range" in the reader when a value it read (while reading went well)
// lies outside 0..count-1, so the caller checks the reader once.
inline void checkRange(ByteReader& in, int value, int count, const char* what) {
  if (in.ok() && !inRange(value, count)) {
    in.fail(ErrorCode::kOutOfRange, {what});
  }
}

}  // namespace orlivo
