// Orlivo: owns the process and the native window and hosts the application library in it.
#include <string>
#include <vector>

#include "app/platform/command_line.h"
#include "app/ui/application.h"
#include "host/host_window.h"
#include "host/process_setup.h"

#ifdef ORLIVO_WITH_BLUETOOTHLE_PLUGIN
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#endif

int main(int argc, char** argv) {
  orlivo::host::ProcessSetup process;
  std::vector<std::string> arguments = orlivo::commandLineArguments(argc, argv);
  orlivo::Application app(argc, argv, arguments);
  if (app.handOverToRunningInstance()) {
    return 0;  // the window already open shows the file
  }
  orlivo::host::HostWindow window;
  if (!window.attach(app.createView())) {
    return 1;
  }
  app.registerWindowFrame(window.frame());
#ifdef ORLIVO_WITH_BLUETOOTHLE_PLUGIN
  app.registerPlugin("BluetoothlePlugin", &BluetoothlePluginRegisterWithRegistrar);
#endif
  return app.run();
}
