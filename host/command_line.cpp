/*
 * Gathers the program's arguments as strings, leaving out the program path in slot 0: on Windows
 * through utf8FromWide, elsewhere straight from argv.
 */
#include "host/command_line.h"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace orlivo::host {

#ifdef _WIN32

std::string utf8FromWide(const wchar_t* text) {
  // With -1 the length includes the closing NUL, so "é" gives 3 and is trimmed to 2 below. The
  // flag makes a lone surrogate fail.
  int length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return {};
  }
  std::string out(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out.data(), length, nullptr,
                          nullptr) <= 0) {
    return {};
  }
  out.resize(static_cast<std::size_t>(length) - 1);  // the terminating NUL
  return out;
}

std::vector<std::string> commandLineArguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    // A failed conversion still fills its place, so later arguments do not shift.
    arguments.push_back(utf8FromWide(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

#else

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  return arguments;
}

#endif

}  // namespace orlivo::host
