#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `slices [--protocol V]`: the eight preset import frames built from the factory-default store,
// as lower-case hex, one per line.
void registerSlicesCommand(CLI::App& app);

}  // namespace orlivo::tool
