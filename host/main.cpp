// Orlivo: owns the process and the native window and hosts the application library in it.
#include <string>
#include <vector>

#include "app/ui/application.h"
#include "host/command_line.h"
#include "host/host_window.h"

#ifdef _WIN32
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#endif

#ifdef ORLIVO_WITH_BLUETOOTHLE_PLUGIN
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#endif

namespace {

#ifdef _WIN32
// Diagnostic lines reach the console the program was started from; under a debugger without one,
// a new console is made.
void attachConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    if (AllocConsole()) {
      FILE* unused = nullptr;
      freopen_s(&unused, "CONOUT$", "w", stdout);
      freopen_s(&unused, "CONOUT$", "w", stderr);
      std::ios::sync_with_stdio();
    }
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  attachConsole();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
  std::vector<std::string> arguments = orlivo::host::commandLineArguments(argc, argv);
  int exitCode = 1;
  {
    orlivo::Application app(argc, argv, arguments);
    orlivo::host::HostWindow window;
    if (window.attach(app.createView())) {
      app.registerWindowFrame(window.frame());
#ifdef ORLIVO_WITH_BLUETOOTHLE_PLUGIN
      app.registerPlugin("BluetoothlePlugin", &BluetoothlePluginRegisterWithRegistrar);
#endif
      exitCode = app.run();
    }
  }
#ifdef _WIN32
  CoUninitialize();
#endif
  return exitCode;
}
