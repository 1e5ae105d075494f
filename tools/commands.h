#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "app/platform/error.h"

namespace orlivo::tool {

// Exit codes: 0 success (or "equal" for diff), 1 "different" for diff, 2 bad input or usage.
inline constexpr int kUsageError = 2;

// Adds every subcommand to the parser. Each command runs in its own fresh application context.
void registerCommands(CLI::App& app);

// The exit code the executed command chose.
int exitCode();
void setExitCode(int code);

// One line on stderr ("orlivo-tool: " and the error's English line: the file, the text, the byte
// offset) and exit code 2.
void fail(const Error& error);
// The same for a problem with the options, in the option's own words (code kBadOption).
void fail(const std::string& message);
// The error, found in the file at the UTF-8 path.
Error inFile(Error error, const std::string& path);

}  // namespace orlivo::tool
