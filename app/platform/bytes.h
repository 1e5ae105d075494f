#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orlivo {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Lower-case hexadecimal without separators, as the diagnostic lines print frames.
std::string toHex(ByteView bytes);

// The value of one hexadecimal digit (either case); -1 for any other character.
int hexDigitValue(char c);

// Parses hexadecimal text (pairs of digits, white space ignored); false on any other character.
bool fromHex(std::string_view text, Bytes& out);

}  // namespace orlivo
