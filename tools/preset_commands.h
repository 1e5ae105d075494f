#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `show FILE.tuner`, `pack IN.json OUT.tuner` and `diff A.tuner B.tuner`: preset files as JSON,
// JSON as a preset file, and the differences of two preset files.
void registerPresetCommands(CLI::App& app);

}  // namespace orlivo::tool
