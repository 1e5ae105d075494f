/*
 * Lists the automatic backups of a folder as a JSON array on standard output. The callback first
 * makes sure the folder exists, then turns each entry that BackupStore returns into an object, in
 * the order it gives them.
 */
#include "tools/backups_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/platform/native_text.h"
#include "app/presets/backup_store.h"
#include "tools/commands.h"
#include "tools/store_json.h"

namespace orlivo::tool {

namespace {

const char* actionName(BackupAction action) {
  switch (action) {
    case BackupAction::kFactoryReset:
      return "factory-reset";
    case BackupAction::kWrite:
      return "write";
    case BackupAction::kImport:
      // Import is also the answer for a value outside the enum, so the function returns a name on
      // every path.
      break;
  }
  return "import";
}

std::string isoTime(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

void runBackups(const std::string& folder) {
  const std::filesystem::path native = pathFromUtf8(folder);
  // With the error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(native, error)) {
    fail(inFile(makeError(ErrorCode::kNotAFolder), folder));
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const BackupEntry& entry : BackupStore(native).list()) {
    nlohmann::json item = {{"file", utf8FromPath(entry.path.filename())},
                           {"time", isoTime(entry.time)},
                           {"action", actionName(entry.reason.action)}};
    if (entry.reason.action == BackupAction::kWrite) {
      // Stored modes count from 0 and the output from 1: mode 0 is printed as 1.
      item["mode"] = entry.reason.mode + 1;
    }
    if (entry.live) {
      item["live"] = true;
    }
    list.push_back(std::move(item));
  }
  std::cout << dumpJson(list) << "\n";
}

}  // namespace

void registerBackupsCommand(CLI::App& app) {
  auto folder = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand(
      "backups", "list the automatic backups in a folder, newest first, as JSON");
  cmd->add_option("FOLDER", *folder, "the backups folder")->required();
  cmd->callback([folder] { runBackups(*folder); });
}

}  // namespace orlivo::tool
