#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orlivo {

// The command-line options the application itself understands; others (the plug-ins' own, such
// as --simulator) are left alone.
struct CommandLineOptions {
  // "en" or "zh" from --lang; replaces the operating system's languages for the run.
  std::optional<std::string> language;
  // From --screenshot FILE: save a picture of the window to FILE once shown, then quit.
  std::optional<std::string> screenshotPath;
  // From --gallery: show the controls gallery instead of the home page's pages.
  bool gallery = false;
  // From --verbose: show the debug lines of every module (a line per chunk received, per frame
  // sent, per edit), which are off otherwise.
  bool verbose = false;

  // Unknown options and malformed values are ignored (a bad --lang keeps the system's language).
  static CommandLineOptions parse(const std::vector<std::string>& arguments);
};

}  // namespace orlivo
