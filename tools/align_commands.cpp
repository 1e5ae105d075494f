/*
 * Adds two subcommands to the command line tool: one turns seat distances into output delays, the
 * other copies one output's settings onto others within a stored mode of a preset file.
 * Registration only binds options to heap objects shared with the callbacks; the work happens when
 * CLI11 has parsed the arguments and runs the callback. Each command reports the first problem it
 * meets through fail() and stops, and prints JSON on standard output only once the rest has
 * succeeded.
 */
#include "tools/align_commands.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/model/channel_copy.h"
#include "app/model/time_alignment.h"
#include "app/platform/app_context.h"
#include "app/presets/preset_files.h"
#include "app/store/data_center.h"
#include "tools/commands.h"
#include "tools/preset_input.h"
#include "tools/store_json.h"

namespace orlivo::tool {

namespace {

using nlohmann::json;

// Gives one part more than there are commas and keeps empty ones, which mean an unused output:
// "120,,95" becomes "120", "" and "95", and an empty text becomes one empty part.
std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type comma = text.find(',', start);
    // After the last comma find() returns npos; npos - start is then a huge count, which substr()
    // cuts off at the end of the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) {
      return parts;
    }
    start = comma + 1;
  }
}

// One distance entry: empty = not in use; otherwise a number of centimetres 0..1000.
bool parseDistance(const std::string& text, std::optional<double>& distance) {
  if (text.empty()) {
    distance.reset();
    return true;
  }
  char* end = nullptr;
  // strtod() stops at the first character it cannot use, so end must be the end of the text:
  // "12cm" fails. It also accepts "nan" and "inf", which isfinite() turns away.
  double cm = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(cm) || cm < 0 ||
      cm > kMaxSeatDistanceCm) {
    return false;
  }
  distance = cm;
  return true;
}

void runAlign(const std::string& text) {
  std::vector<std::string> parts = splitAtCommas(text);
  // Unused outputs need their commas too: 16 entries mean exactly 15 commas.
  if (parts.size() != kOutputCount) {
    fail("--distances needs 16 entries, got " + std::to_string(parts.size()));
    return;
  }
  SeatDistanceList distances{};
  for (int o = 0; o < kOutputCount; ++o) {
    if (!parseDistance(parts[o], distances[o])) {
      fail("--distances: entry " + std::to_string(o) + " \"" + parts[o] +
           "\" is not a distance of 0 to 1000 cm");
      return;
    }
  }
  json outputs = json::array();
  AlignedDelayList delays = alignDelays(distances);
  for (int o = 0; o < kOutputCount; ++o) {
    const AlignedDelay& d = delays[o];
    json entry = {{"output", o}, {"inUse", d.inUse}};
    if (d.inUse) {
      entry["delayMs"] = d.milliseconds();
      entry["stored"] = d.steps;
      entry["limited"] = d.limited;
    }
    outputs.push_back(entry);
  }
  std::cout << dumpJson(outputs) << "\n";
}

struct CopyOptions {
  std::string file;
  std::string out;
  int mode = 0;
  int from = 0;
  std::vector<int> to;
  std::vector<std::string> what{"eq", "xover", "level", "phase", "delay"};
};

std::optional<CopyChoice> choiceOf(const std::vector<std::string>& what) {
  CopyChoice choice;
  for (const std::string& kind : what) {
    bool* flag = kind == "eq"      ? &choice.bands
                 : kind == "xover" ? &choice.crossOver
                 : kind == "level" ? &choice.level
                 : kind == "phase" ? &choice.phase
                 : kind == "delay" ? &choice.delay
                                   : nullptr;
    // The first unknown word ends the command; a word given twice just sets the same flag again.
    if (flag == nullptr) {
      fail("--what: \"" + kind + "\" is not one of eq, xover, level, phase, delay");
      return std::nullopt;
    }
    *flag = true;
  }
  return choice;
}

void runCopy(const CopyOptions& options) {
  std::optional<CopyChoice> choice = choiceOf(options.what);
  if (!choice) {
    return;
  }
  ToolContext context;
  if (!loadPresetOrFail(context, options.file)) {
    return;
  }
  DataCenter& store = context.get<DataCenter>();
  // The mode serves as an index without a check here and relies on the 0..5 range set on --mode.
  CopyOutcome outcome =
      copyInMode(store, store.modes[options.mode], options.from, options.to, *choice);
  Status status = context.get<PresetFiles>().saveNow(options.out);
  if (!status.ok()) {
    fail(inFile(status.error(), options.out));
    return;
  }
  std::cout << dumpJson(json{{"copied", outcome.copied}, {"skipped", outcome.skipped}}) << "\n";
}

void registerCopyCommand(CLI::App& app) {
  // The options must outlive this function, since parsing writes to them later; the callback's
  // copy of the pointer keeps them alive.
  auto options = std::make_shared<CopyOptions>();
  CLI::App* cmd =
      app.add_subcommand("copy", "copy one output's settings onto others in a stored mode");
  cmd->add_option("FILE", options->file, "preset file (.tuner)")->required();
  cmd->add_option("--mode", options->mode, "stored mode 0..5")->required()->check(CLI::Range(0, 5));
  cmd->add_option("--from", options->from, "output 0..15 to copy")
      ->required()
      ->check(CLI::Range(0, 15));
  cmd->add_option("--to", options->to, "outputs 0..15 that receive the copy")
      ->required()
      ->delimiter(',')
      ->check(CLI::Range(0, 15));
  cmd->add_option("--what", options->what, "eq,xover,level,phase,delay (default: all)")
      ->delimiter(',');
  cmd->add_option("--out", options->out, "preset file to write (.tuner)")->required();
  cmd->callback([options] { runCopy(*options); });
}

}  // namespace

void registerAlignCommands(CLI::App& app) {
  auto distances = std::make_shared<std::string>();
  CLI::App* align =
      app.add_subcommand("align", "print the delays that time-align outputs from seat distances");
  align
      ->add_option("--distances", *distances, "16 distances in cm, comma separated; empty = unused")
      ->required();
  align->callback([distances] { runAlign(*distances); });
  registerCopyCommand(app);
}

}  // namespace orlivo::tool
