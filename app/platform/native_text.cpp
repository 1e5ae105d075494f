/*
 * Converts paths and text between UTF-8 and the system's form. On Windows each conversion calls
 * the API twice, first to learn the length and then to fill a string of that size; elsewhere the
 * path's bytes are used directly.
 */
#include "app/platform/native_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace orlivo {

#ifdef _WIN32

std::wstring wideFromUtf8(std::string_view utf8) {
  // The API treats a zero input length as an error, so empty text is answered here.
  if (utf8.empty()) {
    return {};
  }
  const int inLength = static_cast<int>(utf8.size());
  // The explicit length means the input needs no terminator and the result counts none.
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, wide.data(), length);
  return wide;
}

std::string utf8FromWide(std::wstring_view wide, bool strict) {
  if (wide.empty()) {
    return {};
  }
  // With this flag a lone surrogate makes the sizing call return 0, which leads to the empty
  // result below.
  const DWORD flags = strict ? WC_ERR_INVALID_CHARS : 0;
  const int inLength = static_cast<int>(wide.size());
  int length =
      WideCharToMultiByte(CP_UTF8, flags, wide.data(), inLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(CP_UTF8, flags, wide.data(), inLength, utf8.data(), length, nullptr,
                          nullptr) <= 0) {
    return {};
  }
  return utf8;
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(wideFromUtf8(utf8));
}

std::string utf8FromPath(const std::filesystem::path& path) { return utf8FromWide(path.native()); }

#else

std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string utf8FromPath(const std::filesystem::path& path) { return path.native(); }

#endif

}  // namespace orlivo
