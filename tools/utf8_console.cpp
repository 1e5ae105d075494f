/*
 * Switches the Windows console streams on construction and restores the code page on destruction;
 * elsewhere both are empty.
 */
#include "tools/utf8_console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace orlivo::tool {

#ifdef _WIN32

Utf8Console::Utf8Console() : _previousCodePage(GetConsoleOutputCP()) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (_previousCodePage != 0) {
    SetConsoleOutputCP(CP_UTF8);
  }
}

Utf8Console::~Utf8Console() {
  // Buffered text must go out while the UTF-8 code page is still set, or the console would show it
  // in the old one.
  std::fflush(stdout);
  std::fflush(stderr);
  if (_previousCodePage != 0) {
    SetConsoleOutputCP(_previousCodePage);
  }
}

#else

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif

}  // namespace orlivo::tool
