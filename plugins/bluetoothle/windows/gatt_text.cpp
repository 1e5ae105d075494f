/*
 * Turns what the Windows Bluetooth calls hand out into text, and reads some of it back. guid() and
 * uuid() write long and short UUIDs in one lower-case form, so callers can compare UUIDs as plain
 * strings, and guidFromText() reads that form into a GUID. addressOfInterfacePath() cuts the
 * device address out of an interface path, which gives a device and its service a common key. The
 * functions keep no state, and the parsers answer nullopt rather than a partial result.
 */
#include "plugins/bluetoothle/windows/gatt_text.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/platform/bytes.h"

namespace orlivo {

namespace {

// Reads `digits` hex digits at `at`; none when one is missing or not hex.
std::optional<std::uint32_t> hexNumber(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    // hexDigitValue answers below zero for a character that is no hex digit, and one such
    // character voids the whole number.
    int d = hexDigitValue(text[i]);
    if (d < 0) {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return value;
}

// One byte below 0x80, two below 0x800, three below 0x10000, else four: U+20AC falls in the third
// range and gives E2 82 AC. Surrogates are not filtered here, so the caller has to replace them
// first.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string GattText::guid(const GUID& g) {
  // 36 characters and the terminating NUL.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::string GattText::uuid(const gatt::BTH_LE_UUID& uuid) {
  if (!uuid.IsShortUuid) {
    return guid(uuid.Value.LongUuid);
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(uuid.Value.ShortUuid));
  return std::string(text) + "-0000-1000-8000-00805f9b34fb";
}

std::optional<GUID> GattText::guidFromText(std::string_view text) {
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-') {
    return std::nullopt;
  }
  auto data1 = hexNumber(text, 0, 8);
  auto data2 = hexNumber(text, 9, 4);
  auto data3 = hexNumber(text, 14, 4);
  if (!data1 || !data2 || !data3) {
    return std::nullopt;
  }
  GUID g{};
  g.Data1 = *data1;
  g.Data2 = static_cast<std::uint16_t>(*data2);
  g.Data3 = static_cast<std::uint16_t>(*data3);
  // Where the digit pairs of the last eight bytes start; the step from 21 to 24 passes the dash at
  // 23.
  const std::size_t byteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (std::size_t i = 0; i < 8; ++i) {
    auto byte = hexNumber(text, byteAt[i], 2);
    if (!byte) {
      return std::nullopt;
    }
    g.Data4[i] = static_cast<std::uint8_t>(*byte);
  }
  return g;
}

std::optional<std::string> GattText::addressOfInterfacePath(std::string_view path) {
  const std::size_t first = path.find('#');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t second = path.find('#', first + 1);
  // The part must hold an underscore and twelve digits, 13 characters, which also keeps digitsAt -
  // 1 inside it.
  if (second == std::string_view::npos || second - first - 1 < 13) {
    return std::nullopt;
  }
  const std::size_t digitsAt = second - 12;
  if (path[digitsAt - 1] != '_') {
    return std::nullopt;
  }
  std::string address;
  for (std::size_t i = 0; i < 12; i += 2) {
    auto byte = hexNumber(path, digitsAt + i, 2);
    if (!byte) {
      return std::nullopt;
    }
    char pair[3];
    // Upper case whatever the path uses, so c0 and C0 give the same address.
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(*byte));
    address += (i == 0 ? "" : ":");
    address += pair;
  }
  return address;
}

std::string GattText::utf8(const WCHAR* text, std::size_t units) {
  std::string out;
  if (text == nullptr) {
    return out;
  }
  for (std::size_t i = 0; i < units && text[i] != 0; ++i) {
    const auto unit = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i]));
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const auto next = static_cast<std::uint32_t>(static_cast<std::uint16_t>(text[i + 1]));
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        // The second half is used up as well, or it would come out again as a lone surrogate.
        ++i;
        continue;
      }
    }
    appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  return out;
}

std::string GattText::hresult(HRESULT code) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

}  // namespace orlivo
