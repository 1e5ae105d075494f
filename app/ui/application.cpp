#include "app/ui/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <system_error>

#include "app/device/bluetooth.h"
#include "app/platform/app_context.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/log.h"
#include "app/ui/accessible_control.h"
#include "app/ui/active_language.h"
#include "app/ui/bundled_fonts.h"
#include "app/ui/command_line_options.h"
#include "app/ui/composition_root.h"
#include "app/ui/controls_gallery.h"
#include "app/ui/instance_handoff.h"
#include "app/ui/my_home_page.h"
#include "app/ui/path_text.h"
#include "app/ui/qt_log_sink.h"
#include "app/ui/qt_scheduler.h"
#include "app/ui/qt_task_runner.h"
#include "app/ui/qt_window_frame.h"
#include "app/ui/quit_guard.h"
#include "app/ui/theme.h"
#include "app/ui/veltrane_app.h"

namespace orlivo {

class Application::Registrar : public PluginRegistrar {
 public:
  Registrar(ChannelMessenger& messenger, Scheduler& scheduler,
            const std::vector<std::string>& arguments)
      : _messenger(messenger), _scheduler(scheduler), _arguments(arguments) {}
  ~Registrar() override {
    // Plug-ins go in reverse order of registration.
    while (!_kept.empty()) {
      _kept.pop_back();
    }
  }

  ChannelMessenger& messenger() override { return _messenger; }
  Scheduler& scheduler() override { return _scheduler; }
  const std::vector<std::string>& arguments() const override { return _arguments; }
  void keepAlive(std::shared_ptr<void> object) override { _kept.push_back(std::move(object)); }

 private:
  ChannelMessenger& _messenger;
  Scheduler& _scheduler;
  const std::vector<std::string>& _arguments;
  std::vector<std::shared_ptr<void>> _kept;
};

namespace {

std::vector<std::string> systemLanguages() {
  std::vector<std::string> tags;
  for (const QString& tag : QLocale::system().uiLanguages()) {
    tags.push_back(tag.toStdString());
  }
  return tags;
}

// A second start may run in another directory than the instance it hands the file to.
std::optional<std::string> absolutePathOf(const std::optional<std::string>& path) {
  if (!path) {
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::path absolute =
      std::filesystem::absolute(pathOf(QString::fromStdString(*path)), error);
  return error ? *path : pathText(absolute.lexically_normal()).toStdString();
}

}  // namespace

Application::Application(int& argc, char** argv, std::vector<std::string> arguments)
    : _arguments(std::move(arguments)),
      _options(CommandLineOptions::parse(_arguments)),
      _openPath(absolutePathOf(_options.openPath)),
      _qt(std::make_unique<QApplication>(argc, argv)),
      _context(std::make_unique<AppContext>()) {
  QApplication::setApplicationName("Orlivo");
  QApplication::setApplicationVersion(QStringLiteral(ORLIVO_VERSION));
  Scheduler& scheduler = _context->emplace<Scheduler, QtScheduler>();
  _context->emplace<TaskRunner, QtTaskRunner>();
  QtLogSink& logSink = _context->emplace<QtLogSink>();
  if (_options.verbose) {
    QtLogSink::enableDebugLines();
  }
  _context->get<Log>().setSink(&logSink);
  _log.emplace(_context->get<Log>(), LogModule::kUi);
  loadBundledFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"), *_log);
  _context->get<ActiveLanguage>().setSystemLanguages(
      _options.language ? std::vector{*_options.language} : systemLanguages());
  _registrar =
      std::make_unique<Registrar>(_context->get<ChannelMessenger>(), scheduler, _arguments);
  installAccessibility();
}

Application::~Application() {
  // The view watches models of the context, and plug-ins use its channels: both go first.
  delete _view.data();
  _handoff.reset();
  _quitGuard.reset();
  _registrar.reset();
  _ownFrame.reset();
  _context.reset();
  _qt.reset();
}

bool Application::handOverToRunningInstance() {
  if (!_openPath || !_options.sharesItsWindow() ||
      !InstanceHandoff::handOver(InstanceHandoff::serverNameForThisUser(), *_openPath)) {
    return false;
  }
  _log->info("orlivo: " + *_openPath + " handed to the Orlivo already running");
  return true;
}

QWidget* Application::createView() {
  if (QGuiApplication::primaryScreen() == nullptr) {
    _log->error("orlivo: no screen to show the window on");
    return nullptr;
  }
  // Whatever the host or a test provided by now stays; the root makes the rest.
  composeApplication(*_context);
  auto* app = new VeltraneApp(*_context);
  if (_options.gallery) {
    app->homePage()->setPage(MyHomePage::kInputOutput,
                             new ControlsGallery(_context->get<Scheduler>()));
  }
  _view = app;
  return _view;
}

void Application::registerWindowFrame(WindowFrame& frame) {
  _frame = &frame;
  _context->provide<WindowFrame>(frame);
}

void Application::registerPlugin(const std::string& name, PluginRegisterFunction registerFunction) {
  _log->info("orlivo: registering plug-in " + name);
  registerFunction(_registrar.get());
  _pluginNames.push_back(name);
}

PluginRegistrar& Application::registrar() { return *_registrar; }

void Application::showWhenReady() {
  if (_frame == nullptr) {
    // Run without a host window: the view is its own window.
    if (!_view && !createView()) {
      return;
    }
    _ownFrame = std::make_unique<QtWindowFrame>(_view);
    registerWindowFrame(*_ownFrame);
  }
  showWindow(*_frame);
}

void Application::showWindow(WindowFrame& frame) {
  frame.setMinimumSize(theme::kMinimumWidth, theme::kMinimumHeight);
  frame.setSize(theme::kMinimumWidth, theme::kMinimumHeight);
  frame.centre();
  frame.show();
}

void Application::saveScreenshotWhenDrawn(const std::string& path) {
  // Long enough for the window manager to map and size the window and for the first paint.
  constexpr int kSettleMs = 1500;
  QTimer::singleShot(kSettleMs, [this, path] {
    QWidget* window = _view ? _view->window() : nullptr;
    bool saved = window != nullptr && window->grab().save(QString::fromStdString(path), "PNG");
    _log->info(saved ? "orlivo: screenshot saved to " + path : "orlivo: cannot save " + path);
    QApplication::exit(saved ? 0 : 1);
  });
}

void Application::listenForOpenedFiles() {
  _handoff = std::make_unique<InstanceHandoff>(InstanceHandoff::serverNameForThisUser(),
                                               _context->get<Scheduler>(), _context->get<Log>());
  _handoff->listen([this](const std::string& path) {
    _frame->show();  // in front of the file manager the file was opened from
    offerImportWhenShown(path);
  });
}

void Application::offerImportWhenShown(const std::string& path) {
  // After the events of the showing, so the question is laid out in the window's final size.
  QTimer::singleShot(0, _view.data(), [this, path] {
    _view->homePage()->offerImport(QString::fromStdString(path));
  });
}

int Application::run() {
  showWhenReady();
  if (_frame == nullptr) {
    return 1;
  }
  // The host has registered its plug-ins by now, so the first question about the radio reaches
  // the Bluetooth plug-in and its answer is true to the machine.
  _context->get<Bluetooth>().checkAvailable();
  if (_options.sharesItsWindow()) {
    listenForOpenedFiles();
  }
  if (_openPath) {
    offerImportWhenShown(*_openPath);
  }
  if (_options.screenshotPath) {
    saveScreenshotWhenDrawn(*_options.screenshotPath);
  }
  // Closing the window sends the edits still waiting in timers and lets the link write them
  // before the event loop ends.
  _quitGuard = std::make_unique<QuitGuard>(*_context, [] { QApplication::quit(); });
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [this] {
    _handoff.reset();  // a closing window takes no more files: later starts open their own
    _quitGuard->begin();
  });
  return QApplication::exec();
}

}  // namespace orlivo
