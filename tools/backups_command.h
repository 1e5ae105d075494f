#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `backups FOLDER`: the automatic backups in a folder, newest first, as a JSON list of
// {"file", "time", "action", "mode", "live"} ("mode" 1..6 for a WRITE only; "live": true for the
// companion that holds what played, listed right after its backup).
void registerBackupsCommand(CLI::App& app);

}  // namespace orlivo::tool
