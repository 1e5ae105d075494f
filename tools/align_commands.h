#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `align --distances D0,...,D15`: the output delays that time-align the speakers from their
// distances to the seat. `copy FILE.tuner --mode M --from C --to C1,C2 --out OUT.tuner`: one
// output's settings copied onto others in a stored mode of a preset.
void registerAlignCommands(CLI::App& app);

}  // namespace orlivo::tool
