#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// Exit codes: 0 success (or "equal" for diff), 1 "different" for diff, 2 bad input or usage.
inline constexpr int kUsageError = 2;

// Adds every subcommand to the parser. Each command runs in its own fresh application context.
void registerCommands(CLI::App& app);

// The exit code the executed command chose.
int exitCode();
void setExitCode(int code);

// One line on stderr ("orlivo-tool: message") and exit code 2.
void fail(const std::string& message);

}  // namespace orlivo::tool
