#include "app/platform/utf8.h"

namespace orlivo {

namespace {

// Length of the well-formed sequence starting at text[i], or 0 when it is malformed.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    return 1;
  }
  std::size_t n = 0;
  unsigned lo = 0x80;
  unsigned hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) {
      lo = 0xA0;
    } else if (b0 == 0xED) {
      hi = 0x9F;
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) {
      lo = 0x90;
    } else if (b0 == 0xF4) {
      hi = 0x8F;
    }
  } else {
    return 0;
  }
  if (i + n > text.size()) {
    return 0;
  }
  unsigned b1 = byte(i + 1);
  if (b1 < lo || b1 > hi) {
    return 0;
  }
  for (std::size_t k = 2; k < n; ++k) {
    unsigned b = byte(i + k);
    if (b < 0x80 || b > 0xBF) {
      return 0;
    }
  }
  return n;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = sequenceLength(text, i);
    if (n == 0) {
      return false;
    }
    i += n;
  }
  return true;
}

std::optional<std::string> decodeUtf8WithoutNul(ByteView bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!isValidUtf8(text)) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\0') {
      out.push_back(c);
    }
  }
  return out;
}

std::string_view truncateUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) {
    return text;
  }
  std::size_t cut = maxBytes;
  // Step back over continuation bytes so the cut never splits a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return text.substr(0, cut);
}

namespace {

// The code point of the well-formed character at text[i] (its byte count in `width`), or none.
std::optional<char32_t> codePointAt(std::string_view text, std::size_t i, std::size_t& width) {
  width = sequenceLength(text, i);
  if (width == 0) {
    return std::nullopt;
  }
  auto byte = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[k]));
  };
  static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = byte(i) & kLeadMask[width];
  for (std::size_t k = 1; k < width; ++k) {
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  return c;
}

// Unicode White_Space: the ASCII controls and space, NEL, no-break space, the Ogham space, the
// typographic spaces U+2000..U+200A, line and paragraph separators, narrow no-break space,
// medium mathematical space and the ideographic space.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Width of the white-space character at text[i], or 0 when there is none.
std::size_t whiteSpaceWidthAt(std::string_view text, std::size_t i) {
  std::size_t width = 0;
  std::optional<char32_t> c = codePointAt(text, i, width);
  return c && isWhiteSpace(*c) ? width : 0;
}

}  // namespace

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t width = whiteSpaceWidthAt(text, begin);
    if (width == 0) {
      break;
    }
    begin += width;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Back to the first byte of the last character (at most four bytes back).
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    if (whiteSpaceWidthAt(text, start) != end - start) {
      break;
    }
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

}  // namespace orlivo
