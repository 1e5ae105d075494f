#include "app/ui/command_line_options.h"

namespace orlivo {

namespace {

// The value of `--name value` or `--name=value` at position i; advances i past a separate value.
std::optional<std::string> valueOf(const std::vector<std::string>& arguments, std::size_t& i,
                                   const std::string& name) {
  const std::string& argument = arguments[i];
  if (argument == name) {
    if (i + 1 < arguments.size()) {
      return arguments[++i];
    }
    return std::nullopt;
  }
  if (argument.rfind(name + "=", 0) == 0) {
    return argument.substr(name.size() + 1);
  }
  return std::nullopt;
}

}  // namespace

CommandLineOptions CommandLineOptions::parse(const std::vector<std::string>& arguments) {
  CommandLineOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--gallery") {
      options.gallery = true;
    } else if (arguments[i] == "--verbose") {
      options.verbose = true;
    } else if (auto lang = valueOf(arguments, i, "--lang")) {
      if (*lang == "en" || *lang == "zh") {
        options.language = *lang;
      }
    } else if (auto path = valueOf(arguments, i, "--screenshot")) {
      options.screenshotPath = *path;
    }
  }
  return options;
}

}  // namespace orlivo
