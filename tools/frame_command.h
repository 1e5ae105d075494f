#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `frame NAME [--channel C] ...`: the v1 frame of an outgoing message built from the working copy.
void registerFrameCommand(CLI::App& app);

}  // namespace orlivo::tool
