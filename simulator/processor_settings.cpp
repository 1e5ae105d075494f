/*
 * Builds the processor's settings from command-line arguments. fromArguments starts from the
 * defaults and tries each known option in turn through optionValue, with parseNumber checking the
 * numeric ones. A bad value leaves the setting as it was, and unknown arguments are passed over
 * without a complaint.
 */
#include "simulator/processor_settings.h"

#include <charconv>
#include <string_view>

namespace orlivo {

namespace {

// The value of `--name value` or `--name=value` at position i, advancing i past it.
std::optional<std::string> optionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 < args.size()) {
      return args[++i];
    }
    // An option with nothing after it yields an empty string, not nullopt, so the caller can
    // complain about it.
    return std::string();
  }
  // Requiring '=' right after the name keeps a longer option with the same beginning from
  // matching.
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> parseNumber(const std::string& text, std::uint32_t max) {
  // Nine digits at most, 999999999, always fit in 32 bits.
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > max) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

ProcessorSettings ProcessorSettings::fromArguments(const std::vector<std::string>& arguments,
                                                   std::vector<std::string>* problems) {
  ProcessorSettings settings;
  auto complain = [problems](std::string text) {
    if (problems != nullptr) {
      problems->push_back(std::move(text));
    }
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (auto v = optionValue(arguments, i, "--simulator-password")) {
      // The user types six digits; anything else could never be entered to match.
      auto number = parseNumber(*v, 999999);
      // The length is checked on the text because the number loses leading zeros: "000042" is
      // accepted as 42, while "42" is refused.
      if (number && v->size() == 6) {
        settings.password = *number;
      } else {
        complain("--simulator-password needs six digits; keeping the default");
      }
    } else if (auto v = optionValue(arguments, i, "--simulator-protocol")) {
      auto number = parseNumber(*v, 2);
      if (number && *number >= 1) {
        settings.protocolVersion = static_cast<int>(*number);
      } else {
        complain("--simulator-protocol must be 1 or 2");
      }
    } else if (auto v = optionValue(arguments, i, "--simulator-state")) {
      if (v->empty()) {
        complain("--simulator-state needs a file name");
      } else {
        settings.stateFile = *v;
      }
    }
  }
  return settings;
}

}  // namespace orlivo
