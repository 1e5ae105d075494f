#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/bytes.h"

namespace orlivo {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view text);

// Strict UTF-8 decode of a fixed-width name field; every NUL character is removed.
// None when the bytes are not well-formed UTF-8.
std::optional<std::string> decodeUtf8WithoutNul(ByteView bytes);

// The longest prefix of at most maxBytes bytes that does not end inside a character.
std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes);

// Removes leading and trailing Unicode white space (ASCII white space, U+00A0, U+2000..U+200A,
// U+3000 and the other White_Space characters). Malformed bytes are kept as they are.
std::string trimmed(std::string_view text);

}  // namespace orlivo
