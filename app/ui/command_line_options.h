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
  // The first argument that is not an option nor an option's value: a preset file to offer for
  // import, as the file manager passes it. Everything after "--" counts as such an argument.
  std::optional<std::string> openPath;

  // True when this start may hand its file to a running instance, and may itself take files that
  // later starts hand over: not a screenshot nor a gallery run, which are for their own window.
  bool sharesItsWindow() const { return !screenshotPath && !gallery; }

  // Unknown options and malformed values are ignored (a bad --lang keeps the system's language).
  static CommandLineOptions parse(const std::vector<std::string>& arguments);
};

}  // namespace orlivo
