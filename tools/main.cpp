// orlivo-tool: inspect, convert and debug frames, captures and presets without a window.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "app/platform/command_line.h"
#include "tools/commands.h"
#include "tools/utf8_console.h"

int main(int argc, char** argv) {
  orlivo::tool::Utf8Console console;
  // Paths and names on the command line are UTF-8 from here on, on every system.
  std::vector<std::string> arguments = orlivo::utf8Arguments(argc, argv);
  if (arguments.empty()) {
    arguments.emplace_back("orlivo-tool");
  }
  std::vector<char*> pointers;
  pointers.reserve(arguments.size());
  for (std::string& argument : arguments) {
    pointers.push_back(argument.data());
  }
  CLI::App app{"orlivo-tool: frames, captures and presets of the tuning application"};
  app.require_subcommand(1);
  orlivo::tool::registerCommands(app);
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "orlivo-tool: " << e.what() << "\n";
    return orlivo::tool::kUsageError;
  }
  return orlivo::tool::exitCode();
}
