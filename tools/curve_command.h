#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `curve FILE.tuner --mode M --output C`: the 1024 points of the displayed equalizer response of
// output C of stored mode M, as CSV "frequency_hz,level_db".
void registerCurveCommand(CLI::App& app);

}  // namespace orlivo::tool
