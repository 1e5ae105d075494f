#include "tools/commands.h"

#include <iostream>

#include "tools/align_commands.h"
#include "tools/backups_command.h"
#include "tools/curve_command.h"
#include "tools/frame_command.h"
#include "tools/measure_commands.h"
#include "tools/preset_commands.h"
#include "tools/replay_command.h"
#include "tools/slices_command.h"

namespace orlivo::tool {

namespace {
int gExitCode = 0;
}

int exitCode() { return gExitCode; }
void setExitCode(int code) { gExitCode = code; }

void fail(const std::string& message) {
  std::cerr << "orlivo-tool: " << message << "\n";
  gExitCode = kUsageError;
}

void registerCommands(CLI::App& app) {
  registerFrameCommand(app);
  registerReplayCommand(app);
  registerSlicesCommand(app);
  registerCurveCommand(app);
  registerPresetCommands(app);
  registerAlignCommands(app);
  registerMeasureCommands(app);
  registerBackupsCommand(app);
}

}  // namespace orlivo::tool
