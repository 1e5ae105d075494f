/*
 * Registers a subcommand that prints import messages as hex, one line per slice in ascending
 * order. With a preset file the store is loaded first, and a failed load prints no frames; without
 * one, the frames come from the store as a new ToolContext holds it.
 */
#include "tools/slices_command.h"

#include <iostream>
#include <memory>

#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/protocol/import_message.h"
#include "app/store/device_state.h"
#include "tools/preset_input.h"

namespace orlivo::tool {

namespace {

struct SlicesOptions {
  int protocolVersion = 2;
  std::string preset;  // empty: the factory store
};

void runSlices(const SlicesOptions& options) {
  ToolContext context;
  if (!options.preset.empty() && !loadPresetOrFail(context, options.preset)) {
    return;
  }
  // Set before the first build, because messages read the device state through the scope; the
  // constructor below is given the same version.
  context.get<DeviceState>().protocolVersion = options.protocolVersion;
  for (int slice = 0; slice < ImportMessage::kSliceCount; ++slice) {
    std::cout << toHex(ImportMessage(slice, options.protocolVersion).build(context.messageScope()))
              << "\n";
  }
}

}  // namespace

void registerSlicesCommand(CLI::App& app) {
  auto options = std::make_shared<SlicesOptions>();
  CLI::App* cmd = app.add_subcommand(
      "slices", "print the 8 import frames of a preset file (default: the factory store)");
  cmd->add_option("FILE", options->preset, "preset file (.tuner) to import");
  cmd->add_option("--protocol", options->protocolVersion,
                  "processor protocol version 0..255 (default 2)")
      ->check(CLI::Range(0, 255));
  cmd->callback([options] { runSlices(*options); });
}

}  // namespace orlivo::tool
