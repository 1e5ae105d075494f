#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `measure-show MEASUREMENT`: the measurement resampled to the 1024-point response grid, as CSV
// "frequency_hz,level_db" (the level empty outside the measured range).
// `autoeq MEASUREMENT [--target flat|FILE] [--bass-shelf DB@HZ] [--tilt DB_PER_DECADE]
// [--range LO:HI] [--bands N] [--max-boost DB] [--smoothing none|1/3|1/6|1/12]`: a suggested
// equalizer for the measurement (normalised to 0 dB over 200 Hz .. 2 kHz), as JSON.
void registerMeasureCommands(CLI::App& app);

}  // namespace orlivo::tool
