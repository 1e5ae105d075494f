#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `replay CAPTURE.bin [--chunk N]`: feeds a capture of processor bytes to the message center in
// chunks of N bytes (default 20) and prints the device, the store, the frames the application
// sent and the topics published, as one JSON document.
void registerReplayCommand(CLI::App& app);

}  // namespace orlivo::tool
