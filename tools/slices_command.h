#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `slices [FILE.tuner] [--protocol V]`: the eight preset import frames built from the preset file
// as the app imports it (or from the factory-default store), as lower-case hex, one per line.
void registerSlicesCommand(CLI::App& app);

}  // namespace orlivo::tool
