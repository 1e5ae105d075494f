#include "app/ui/command_line_options.h"

#include <array>
#include <string_view>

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

// Options of others whose value is the next argument, which must not be taken for a file: Qt's
// own (it accepts them with one dash or two) and the Bluetooth LE plug-in's.
bool takesSeparateValue(std::string_view option) {
  constexpr std::array<std::string_view, 14> kQtOptions = {"platform",        "platformpluginpath",
                                                           "platformtheme",   "plugin",
                                                           "qwindowgeometry", "geometry",
                                                           "qwindowicon",     "icon",
                                                           "qwindowtitle",    "title",
                                                           "session",         "display",
                                                           "style",           "stylesheet"};
  constexpr std::array<std::string_view, 4> kPluginOptions = {
      "--simulator-password", "--simulator-protocol", "--simulator-state", "--bluetooth-adapter"};
  for (std::string_view plugin : kPluginOptions) {
    if (option == plugin) {
      return true;
    }
  }
  std::string_view name = option.substr(option.starts_with("--") ? 2 : 1);
  for (std::string_view qt : kQtOptions) {
    if (name == qt) {
      return true;
    }
  }
  return false;
}

}  // namespace

CommandLineOptions CommandLineOptions::parse(const std::vector<std::string>& arguments) {
  CommandLineOptions options;
  bool onlyFilesFollow = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.empty()) {
      continue;  // what did not convert to UTF-8 names nothing
    }
    if (onlyFilesFollow || argument[0] != '-') {
      if (!options.openPath) {
        options.openPath = argument;
      }
    } else if (argument == "--") {
      onlyFilesFollow = true;
    } else if (argument == "--gallery") {
      options.gallery = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (auto lang = valueOf(arguments, i, "--lang")) {
      if (*lang == "en" || *lang == "zh") {
        options.language = *lang;
      }
    } else if (auto path = valueOf(arguments, i, "--screenshot")) {
      options.screenshotPath = *path;
    } else if (takesSeparateValue(argument)) {
      ++i;
    }
  }
  return options;
}

}  // namespace orlivo
