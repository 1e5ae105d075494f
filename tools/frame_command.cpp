/*
 * Builds one outgoing message by name and prints its bytes as hex. The message reads its values
 * from the context's store, so a preset must be loaded and a mode selected before the build. The
 * catalogue turns the name and address into a message object, or fills in an error that is
 * reported instead.
 */
#include "tools/frame_command.h"

#include <iostream>
#include <memory>

#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/protocol/message.h"
#include "app/protocol/outgoing_catalogue.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tools/commands.h"
#include "tools/preset_input.h"

namespace orlivo::tool {

namespace {

struct FrameOptions {
  std::string name;
  MessageAddress address;
  std::string preset;  // empty: the factory store
  int mode = 0;
  int protocolVersion = 2;
};

void runFrame(const FrameOptions& options) {
  ToolContext context;
  // The mode option takes effect in this branch alone; without a preset the factory store is used
  // as it stands.
  if (!options.preset.empty()) {
    if (!loadPresetOrFail(context, options.preset)) {
      return;
    }
    context.get<DataCenter>().selectMode(options.mode);  // the working copy the message reads
  }
  // The version goes both into the device state and into the address, so the message sees the same
  // number whichever of the two it consults.
  context.get<DeviceState>().protocolVersion = options.protocolVersion;
  MessageAddress address = options.address;
  address.protocolVersion = options.protocolVersion;
  Error error;
  std::unique_ptr<Message> message = makeOutgoingMessage(options.name, address, error);
  // A null message means that the catalogue refused the request, and error then holds the reason
  // to print.
  if (!message) {
    fail(error);
    return;
  }
  std::cout << toHex(message->build(context.messageScope())) << "\n";
}

}  // namespace

void registerFrameCommand(CLI::App& app) {
  auto options = std::make_shared<FrameOptions>();
  CLI::App* cmd = app.add_subcommand("frame", "print the hex frame of an outgoing message");
  cmd->add_option("NAME", options->name, "message class name, e.g. GainMessage")->required();
  // Refers into the shared options, which the callback's copy of the pointer keeps alive until
  // CLI11 parses and fills these fields.
  MessageAddress& a = options->address;
  cmd->add_option("--channel", a.channel, "output channel 0..15");
  cmd->add_option("--band", a.band, "equalizer band 0..35");
  cmd->add_option("--group", a.group, "route group 0..3");
  cmd->add_option("--input", a.input, "input row of the route group");
  cmd->add_option("--output", a.output, "output 0..15");
  cmd->add_option("--slot", a.slot, "mode 0..5");
  cmd->add_option("--kind", a.kind, "0 input, 1 output");
  cmd->add_option("--index", a.index, "channel index 0..15");
  cmd->add_option("--flag", a.flag, "0 or 1");
  cmd->add_option("--password", a.password, "decimal password");
  cmd->add_option("--slice", a.slice, "ImportMessage: slice 0..7");
  cmd->add_option("--protocol", options->protocolVersion,
                  "processor protocol version 1|2, for payloads that depend on it (default 2)")
      ->check(CLI::IsMember({1, 2}));
  cmd->add_option("--preset", options->preset, "build from this preset file (.tuner)");
  cmd->add_option("--mode", options->mode, "with --preset: the stored mode used as working copy")
      ->check(CLI::Range(0, 5));
  cmd->callback([options] { runFrame(*options); });
}

}  // namespace orlivo::tool
