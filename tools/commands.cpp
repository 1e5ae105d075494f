/*
 * Keeps the exit code that the running command chooses and gives the commands a shared way to
 * report errors. CLI11 runs a command's callback while it parses, so the command leaves its code
 * here through fail or setExitCode, and main reads it once parsing has returned.
 */
#include "tools/commands.h"

#include <iostream>

#include "app/platform/error_texts.h"
#include "tools/align_commands.h"
#include "tools/backups_command.h"
#include "tools/cabin_commands.h"
#include "tools/curve_command.h"
#include "tools/frame_command.h"
#include "tools/measure_commands.h"
#include "tools/preset_commands.h"
#include "tools/replay_command.h"
#ifdef ORLIVO_TOOL_REPORT
#include "tools/report_command.h"
#endif
#include "tools/slices_command.h"

namespace orlivo::tool {

namespace {
int gExitCode = 0;
}

int exitCode() { return gExitCode; }
void setExitCode(int code) { gExitCode = code; }

void fail(const Error& error) {
  std::cerr << "orlivo-tool: " << errorLine(error, Language::kEnglish) << "\n";
  gExitCode = kUsageError;
}

void fail(const std::string& message) { fail(makeError(ErrorCode::kBadOption, {message})); }

// Works on its own copy, so callers can tag a status's error with a path and pass the result
// straight to fail.
Error inFile(Error error, const std::string& path) {
  error.file = path;
  return error;
}

void registerCommands(CLI::App& app) {
  registerFrameCommand(app);
  registerReplayCommand(app);
  registerSlicesCommand(app);
  registerCurveCommand(app);
  registerPresetCommands(app);
  registerAlignCommands(app);
  registerMeasureCommands(app);
  registerCabinCommands(app);
  registerBackupsCommand(app);
#ifdef ORLIVO_TOOL_REPORT
  registerReportCommand(app);
#endif
}

}  // namespace orlivo::tool
