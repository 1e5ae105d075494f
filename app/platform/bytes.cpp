/*
 * Converts between bytes and hexadecimal text, two digits per byte with the high half first in
 * both directions.
 */
#include "app/platform/bytes.h"

namespace orlivo {

std::string toHex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0F]);
  }
  return text;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool fromHex(std::string_view text, Bytes& out) {
  out.clear();
  // -1 means no digit is pending. White space may even split a pair: "a 5" gives 10 * 16 + 5 =
  // 0xA5.
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      continue;
    }
    int v = hexDigitValue(c);
    if (v < 0) {
      return false;
    }
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  // An odd number of digits leaves one pending and fails; out then still holds the pairs parsed
  // before it.
  return high < 0;
}

}  // namespace orlivo
