#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `backups FOLDER`: the automatic backups in a folder, newest first, as a JSON list of
// {"file", "time", "action", "mode"} ("mode" 1..6 for a WRITE only).
void registerBackupsCommand(CLI::App& app);

}  // namespace orlivo::tool
