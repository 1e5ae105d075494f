#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `cabin-measure PRESET --cabin CABIN.json --seat SEAT [--output N]... [--mode M]
// [--signal pink|sweep] [--seconds S]`: the tuning of stored mode M (default 0) played in the
// virtual cabin and measured at the seat, as CSV "frequency_hz,level_db" on the 1024 points of
// the response grid. Only the listed outputs play; all routed outputs without --output.
// `cabin-loop PRESET --cabin CABIN.json --seat SEAT --output N... [--mode M] [--signal ...]
// [--seconds S]`: for each listed output, measure it alone, suggest an equalizer for a flat
// target over its pass band, apply it and measure again; prints the errors before and after as
// JSON.
void registerCabinCommands(CLI::App& app);

}  // namespace orlivo::tool
