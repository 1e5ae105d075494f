// orlivo-tool: inspect, convert and debug frames, captures and presets without a window.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"orlivo-tool: frames, captures and presets of the tuning application"};
  app.require_subcommand(1);
  orlivo::tool::registerCommands(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "orlivo-tool: " << e.what() << "\n";
    return orlivo::tool::kUsageError;
  }
  return orlivo::tool::exitCode();
}
