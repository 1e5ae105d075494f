/*
 * Collects the process's arguments, with one implementation of utf8Arguments for Windows and one
 * for other systems, and drops the program path for the application.
 */
#include "app/platform/command_line.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "app/platform/native_text.h"
#endif

namespace orlivo {

#ifdef _WIN32

std::vector<std::string> utf8Arguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  int count = 0;
  // The array and its strings are one allocation, so a single LocalFree after the conversion
  // releases both.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 0; i < count; ++i) {
    arguments.push_back(utf8FromWide(wide[i], /*strict=*/true));
  }
  LocalFree(static_cast<void*>(wide));
  return arguments;
}

#else

std::vector<std::string> utf8Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  // A negative argc would turn into a huge size here.
  arguments.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0));
  for (int i = 0; i < argc; ++i) {
    arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  return arguments;
}

#endif

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  std::vector<std::string> arguments = utf8Arguments(argc, argv);
  // The list can be empty, and erasing begin() of an empty vector is undefined.
  if (!arguments.empty()) {
    arguments.erase(arguments.begin());
  }
  return arguments;
}

}  // namespace orlivo
