/*
 * Converts between preset files and JSON and compares two presets. Showing and comparing share one
 * path: a file is loaded into a fresh store and turned into a JSON document. Packing goes the
 * other way, from JSON through a fresh store to a saved file. A comparison therefore works on the
 * documents, not on the raw bytes of the files.
 */
#include "tools/preset_commands.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/platform/app_context.h"
#include "app/platform/native_text.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/presets/preset_files.h"
#include "app/store/data_center.h"
#include "tools/commands.h"
#include "tools/preset_diff.h"
#include "tools/preset_input.h"
#include "tools/store_json.h"

namespace orlivo::tool {

namespace {

using nlohmann::json;

// The document `show` prints for the file at path, read by the app's reader into a fresh store;
// none (after one line on stderr) when the file cannot be read as a preset.
std::optional<json> presetDocument(const std::string& path) {
  ToolContext context;
  if (!loadPresetOrFail(context, path)) {
    return std::nullopt;
  }
  // The load succeeded, so the file is there and its header is valid.
  std::optional<PresetHeader> header = PresetCodec::readHeader(readWholeFile(path).bytes);
  // The header comes from a second read of the file, which may have been replaced since the load,
  // so a missing header is reported as a changed file.
  if (!header) {
    fail(inFile(makeError(ErrorCode::kFileChanged), path));
    return std::nullopt;
  }
  return presetToJson(context.get<DataCenter>(), *header);
}

void runShow(const std::string& path) {
  if (std::optional<json> document = presetDocument(path)) {
    std::cout << dumpJson(*document) << "\n";
  }
}

void runPack(const std::string& in, const std::string& out) {
  std::ifstream file(pathFromUtf8(in), std::ios::binary);
  if (!file) {
    fail(inFile(makeError(ErrorCode::kFileNotOpened), in));
    return;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which is tested below,
  // instead of throwing.
  json document = json::parse(file, nullptr, false);
  if (document.is_discarded()) {
    fail(inFile(makeError(ErrorCode::kNotJson), in));
    return;
  }
  ToolContext context;
  DataCenter& store = context.get<DataCenter>();
  Status status = presetFromJson(document, store);
  // Leaving here keeps a document that was refused from reaching the save, so the output path is
  // not touched.
  if (!status.ok()) {
    fail(inFile(status.error(), in));
    return;
  }
  status = context.get<PresetFiles>().saveNow(out);
  if (!status.ok()) {
    fail(inFile(status.error(), out));
  }
}

void runDiff(const std::string& a, const std::string& b) {
  std::optional<json> first = presetDocument(a);
  // The second file is not read once the first has failed, so one error line is printed at most.
  std::optional<json> second = first ? presetDocument(b) : std::nullopt;
  if (!first || !second) {
    return;
  }
  std::vector<std::string> lines = presetDifferences(*first, *second);
  for (const std::string& line : lines) {
    std::cout << line << "\n";
  }
  // Reached only when both files were loaded; after a failure the code set by fail stays in place.
  setExitCode(lines.empty() ? 0 : 1);
}

}  // namespace

void registerPresetCommands(CLI::App& app) {
  // The parsed text is stored through this pointer after the function has returned, so the
  // callback shares its ownership.
  auto show = std::make_shared<std::string>();
  CLI::App* showCmd = app.add_subcommand("show", "print a preset file as JSON");
  showCmd->add_option("FILE", *show, "preset file (.tuner)")->required();
  showCmd->callback([show] { runShow(*show); });

  auto pack = std::make_shared<std::pair<std::string, std::string>>();
  CLI::App* packCmd = app.add_subcommand("pack", "write a version 6 preset file from JSON");
  packCmd->add_option("IN", pack->first, "JSON document of the show command's shape")->required();
  packCmd->add_option("OUT", pack->second, "preset file to write (.tuner)")->required();
  packCmd->callback([pack] { runPack(pack->first, pack->second); });

  auto diff = std::make_shared<std::pair<std::string, std::string>>();
  CLI::App* diffCmd =
      app.add_subcommand("diff", "list the differing fields of two preset files (exit 1 if any)");
  diffCmd->add_option("A", diff->first, "preset file (.tuner)")->required();
  diffCmd->add_option("B", diff->second, "preset file (.tuner)")->required();
  diffCmd->callback([diff] { runDiff(diff->first, diff->second); });
}

}  // namespace orlivo::tool
