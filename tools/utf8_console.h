#pragma once

namespace orlivo::tool {

// For the life of the object, the standard output and error streams carry the tool's UTF-8
// bytes exactly as written. On Windows that means binary mode (the C runtime would otherwise
// turn every "\n" into "\r\n" in the JSON, CSV and hex text) and, on a console window, the UTF-8
// code page, which is put back afterwards. Elsewhere there is nothing to do.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();  // NOLINT(performance-trivially-destructible): not trivial on Windows
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

#ifdef _WIN32
 private:
  unsigned _previousCodePage = 0;
#endif
};

}  // namespace orlivo::tool
