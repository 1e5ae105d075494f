#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/log.h"
#include "app/platform/plugin_registrar.h"
#include "app/ui/command_line_options.h"

class QApplication;

namespace orlivo {

class InstanceHandoff;
class QuitGuard;
class VeltraneApp;

class AppContext;
class WindowFrame;

// A native plug-in's registration function, as exported by its library.
using PluginRegisterFunction = void (*)(PluginRegistrar* registrar);

// The application library's face to the host. The host makes one, lets it hand a file to the
// instance already running, asks it for the view to put in its window, registers the window-frame
// facility and then the native plug-ins, and runs it:
//
//   orlivo::Application app(argc, argv, arguments);
//   if (app.handOverToRunningInstance()) return 0;
//   if (!window.attach(app.createView())) return 1;
//   app.registerWindowFrame(window.frame());
//   app.registerPlugin("BluetoothlePlugin", BluetoothlePluginRegisterWithRegistrar);
//   return app.run();
//
// It owns the Qt application object and the application context of the run, with the Qt
// scheduler, the plug-in channels and the diagnostic console (routed into Qt's logging
// categories, one per module).
class Application {
 public:
  // `arguments`: the command line in UTF-8 without the program path. Understood here:
  // --lang en|zh (the language of this run, in place of the operating system's), --screenshot
  // FILE (save a picture of the shown window, then quit), --gallery (the controls gallery) and
  // --verbose (every diagnostic line, including the debug lines of each transfer), and a preset
  // file to offer for import once the window is shown.
  Application(int& argc, char** argv, std::vector<std::string> arguments);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // With a file to open (and neither --screenshot nor --gallery), first offers it to the Orlivo
  // this user already runs. True when that one took it: this process then ends without a window. It
  // waits a moment at most (InstanceHandoff's timeouts).
  bool handOverToRunningInstance();
  // Publishes the models and builds the root view; null when no view can be shown (no screen).
  // The caller parents the view into its window.
  QWidget* createView();
  // Registers the host's window-frame facility (it must outlive the application).
  void registerWindowFrame(WindowFrame& frame);
  // Registers a native plug-in under `name`, handing it the registrar.
  void registerPlugin(const std::string& name, PluginRegisterFunction registerFunction);
  // Asks for the radio's availability (the plug-ins are registered by now), sizes, centres and
  // shows the window once it is ready, then runs the event loop until the window is closed. Once
  // shown, the window asks about the file to open; unless this is a screenshot or gallery run, it
  // takes the files that later starts hand over, raising itself for each. Returns the exit code.
  int run();

  // The window-ready action: minimum size and size 1280 x 600, centred, shown.
  static void showWindow(WindowFrame& frame);

  AppContext& context() { return *_context; }
  PluginRegistrar& registrar();
  const std::vector<std::string>& arguments() const { return _arguments; }
  const std::vector<std::string>& registeredPlugins() const { return _pluginNames; }

 private:
  class Registrar;

  void showWhenReady();
  void saveScreenshotWhenDrawn(const std::string& path);
  // Files opened from outside while this instance runs come to its window.
  void listenForOpenedFiles();
  void offerImportWhenShown(const std::string& path);

  std::vector<std::string> _arguments;
  CommandLineOptions _options;
  // The file to open, made absolute against the directory the process started in.
  std::optional<std::string> _openPath;
  std::unique_ptr<QApplication> _qt;
  std::unique_ptr<AppContext> _context;
  std::optional<Logger> _log;
  std::unique_ptr<Registrar> _registrar;
  std::unique_ptr<WindowFrame> _ownFrame;
  WindowFrame* _frame = nullptr;
  QPointer<VeltraneApp> _view;
  std::vector<std::string> _pluginNames;
  std::unique_ptr<QuitGuard> _quitGuard;
  std::unique_ptr<InstanceHandoff> _handoff;
};

}  // namespace orlivo
