#include "tools/slices_command.h"

#include <iostream>
#include <memory>

#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/protocol/import_message.h"
#include "app/store/device_state.h"

namespace orlivo::tool {

namespace {

void runSlices(int protocolVersion) {
  AppContext context;
  DeviceState::instance().protocolVersion = protocolVersion;
  for (int slice = 0; slice < ImportMessage::kSliceCount; ++slice) {
    std::cout << toHex(ImportMessage(slice).build()) << "\n";
  }
}

}  // namespace

void registerSlicesCommand(CLI::App& app) {
  auto version = std::make_shared<int>(2);
  CLI::App* cmd = app.add_subcommand("slices", "print the 8 import frames of the default store");
  cmd->add_option("--protocol", *version, "processor protocol version 0..255 (default 2)")
      ->check(CLI::Range(0, 255));
  cmd->callback([version] { runSlices(*version); });
}

}  // namespace orlivo::tool
