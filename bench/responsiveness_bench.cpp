// How long the application's event loop can be kept from running while the longest transfers
// run: the full parameter dump after logging in, and a full preset import (load, then the eight
// slices). It runs the real application (its own objects and pages, Qt's timers, the offscreen
// platform) with the plug-in's simulated amplifier, and a probe timer that asks to run every
// 1 ms. A probe's lateness is how much later than 1 ms after the previous one it ran: what a user
// would feel as a stall. Each phase reports the worst lateness and the 99th percentile; the idle
// phase (the same loop with nothing transferring, once the window has been shown and painted) is
// the baseline of the same run.
// On a busy machine the lateness also holds the time the operating system gave other processes,
// so each phase also reports the longest stretch of CPU time the GUI thread itself spent between
// two probes: the part of a stall that is the application's own work. The longest stalls are one
// repaint of the whole window (a dialog opening or closing over the page, the page showing new
// values), so the bench also reports what one render of the whole window costs.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/import_transfer.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/platform/status.h"
#include "app/platform/task_runner.h"
#include "app/presets/preset_files.h"
#include "app/presets/tuning_journal.h"
#include "app/store/data_center.h"
#include "app/ui/application.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/overlay_host.h"
#include "app/ui/veltrane_app.h"
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#include "tests/support/the.h"

namespace {

using orlivo::Device;

constexpr int kProbeIntervalMs = 1;
constexpr int kIdleMs = 2000;
// Long enough for the window's first show and paint, which the idle baseline must not include.
constexpr int kSettleMs = 500;
constexpr int kRenders = 50;
constexpr int kPhaseTimeoutMs = 120000;

// Lateness of every probe tick while a phase is being measured, in microseconds.
class Probe {
 public:
  Probe() {
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(kProbeIntervalMs);
    QObject::connect(&_timer, &QTimer::timeout, [this] { tick(); });
    _clock.start();
    _timer.start();
  }

  void begin() {
    _samples.clear();
    _busyUs.clear();
    _last = _clock.nsecsElapsed();
    _lastCpu = threadCpuNs();
    _measuring = true;
  }
  std::vector<double> end() {
    _measuring = false;
    return _samples;
  }
  // The GUI thread's CPU time between consecutive probes of the last phase, in microseconds.
  const std::vector<double>& busy() const { return _busyUs; }

 private:
  static qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }

  void tick() {
    qint64 now = _clock.nsecsElapsed();
    qint64 cpu = threadCpuNs();
    if (_measuring) {
      double lateUs = static_cast<double>(now - _last) / 1000.0 - kProbeIntervalMs * 1000.0;
      _samples.push_back(std::max(0.0, lateUs));
      _busyUs.push_back(static_cast<double>(cpu - _lastCpu) / 1000.0);
    }
    _last = now;
    _lastCpu = cpu;
  }

  QTimer _timer;
  QElapsedTimer _clock;
  qint64 _last = 0;
  qint64 _lastCpu = 0;
  bool _measuring = false;
  std::vector<double> _samples;
  std::vector<double> _busyUs;
};

// Runs the event loop until `done` holds (checked on every probe-sized turn) or time runs out.
bool runUntil(const std::function<bool()>& done, int timeoutMs = kPhaseTimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  return done();
}

void click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

struct Figures {
  const char* phase;
  double worstMs = 0;
  double p99Ms = 0;
  double busyMs = 0;
  std::size_t probes = 0;
  bool reached = false;
};

// Time one render of the whole window as it stands takes, in milliseconds (the mean of several).
double windowRenderMs(QWidget& window) {
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < kRenders; ++i) {
    window.render(&image);
  }
  return static_cast<double>(clock.nsecsElapsed()) / 1e6 / kRenders;
}

Figures summarise(const char* phase, std::vector<double> lateUs, bool reached,
                  const std::vector<double>& busyUs = {}) {
  Figures f{phase};
  f.reached = reached;
  f.probes = lateUs.size();
  if (!busyUs.empty()) {
    f.busyMs = *std::max_element(busyUs.begin(), busyUs.end()) / 1000.0;
  }
  if (lateUs.empty()) {
    return f;
  }
  std::sort(lateUs.begin(), lateUs.end());
  f.worstMs = lateUs.back() / 1000.0;
  f.p99Ms = lateUs[(lateUs.size() - 1) * 99 / 100] / 1000.0;
  return f;
}

// Idle, then CONNECT, the device list, the password and the dump, then a preset import.
std::vector<Figures> runPhases(orlivo::VeltraneApp& view, Probe& probe, const QString& folder,
                               double& renderMs) {
  std::vector<Figures> figures;
  runUntil([] { return false; }, kSettleMs);
  probe.begin();
  runUntil([] { return false; }, kIdleMs);
  figures.push_back(summarise("idle loop (baseline)", probe.end(), true, probe.busy()));

  auto* control = view.findChild<orlivo::ConnectionControl*>();
  orlivo::DeviceDialog* list = nullptr;
  bool listed = runUntil([&] { return control->connectButton()->isEnabled(); }) &&
                (click(control->connectButton()), runUntil([&] {
                   list = qobject_cast<orlivo::DeviceDialog*>(view.overlay()->topDialog());
                   return list != nullptr && list->row(0) != nullptr;
                 }));
  if (!listed || (click(list->row(0)), !runUntil([&] { return list->passwordShown(); }))) {
    figures.push_back(summarise("parameter dump", {}, false));
    return figures;
  }
  probe.begin();
  QTest::keyClicks(list->passwordField(), "123456");
  bool initialised = runUntil([&] {
    return orlivo::the<orlivo::Device>().initialized() && view.overlay()->dialogCount() == 0;
  });
  figures.push_back(summarise("parameter dump", probe.end(), initialised, probe.busy()));
  renderMs = windowRenderMs(*view.window());
  // Rendering lays out and resizes the hidden pages too, which posts work (scroll-bar ranges,
  // layouts) the import phase must not be charged with.
  runUntil([] { return false; }, kSettleMs);

  const std::string preset = (folder + "/bench.tuner").toStdString();
  bool saved = orlivo::the<orlivo::PresetFiles>().saveNow(preset).ok();
  bool imported = false;
  probe.begin();
  orlivo::the<orlivo::PresetFiles>().loadAsync(preset, 0, [&](const orlivo::Status& status) {
    if (!status.ok()) {
      return;
    }
    orlivo::ImportDialog::open(*view.overlay(), orlivo::the<orlivo::ImportTransfer>(),
                               orlivo::the<orlivo::Log>(), [&](bool done) { imported = done; });
  });
  bool finished = saved && runUntil([&] { return imported; });
  figures.push_back(summarise("preset import", probe.end(), finished, probe.busy()));
  return figures;
}

void print(const std::vector<Figures>& figures, double renderMs) {
  std::printf("%-24s %10s %10s %12s %8s\n", "phase", "worst_ms", "p99_ms", "own_busy_ms", "probes");
  for (const Figures& f : figures) {
    std::printf("%-24s %10.2f %10.2f %12.2f %8zu%s\n", f.phase, f.worstMs, f.p99Ms, f.busyMs,
                f.probes, f.reached ? "" : "  (did not finish)");
  }
  std::printf("\none render of the whole window (the page after the dump): %.2f ms\n", renderMs);
  std::printf("\nRatios (same run):\n");
  const Figures& idle = figures.front();
  for (std::size_t i = 1; i < figures.size(); ++i) {
    if (idle.worstMs > 0) {
      std::printf("  %-40s %8.2fx %s\n", (std::string(figures[i].phase) + " worst").c_str(),
                  figures[i].worstMs / idle.worstMs, "idle loop worst");
    }
  }
  std::printf(
      "Target: worst lateness <= 5 ms during a transfer; own_busy_ms is the application's\n"
      "own share of the longest stall, whatever else the machine is running.\n");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<std::string> arguments = {"--simulator", "--lang", "en"};
  orlivo::Application app(argc, argv, arguments);
  QTemporaryDir folder;
  // The journal of the live tuning goes to the run's folder: one left by an earlier run would be
  // offered back after the dump, and the user's own stays untouched.
  orlivo::AppContext& context = app.context();
  context.emplace<orlivo::TuningJournal>(
      std::filesystem::path(QDir(folder.path()).filePath("journal").toStdString()),
      context.get<orlivo::DataCenter>(), orlivo::the<orlivo::Scheduler>(),
      orlivo::the<orlivo::TaskRunner>(), orlivo::the<orlivo::Clock>(), orlivo::the<orlivo::Log>());
  auto* view = qobject_cast<orlivo::VeltraneApp*>(app.createView());
  if (view == nullptr) {
    return 2;
  }
  app.registerPlugin("BluetoothlePlugin", &BluetoothlePluginRegisterWithRegistrar);
  Probe probe;
  bool allReached = false;
  QTimer::singleShot(0, [&] {
    double renderMs = 0;
    std::vector<Figures> figures = runPhases(*view, probe, folder.path(), renderMs);
    print(figures, renderMs);
    allReached =
        std::all_of(figures.begin(), figures.end(), [](const Figures& f) { return f.reached; });
    QApplication::exit(allReached ? 0 : 1);
  });
  return app.run();
}
