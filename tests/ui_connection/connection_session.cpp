// A scripted session in the running application: the real Qt scheduler, the real plug-in with its
// simulated amplifier and the real window. It clicks CONNECT, taps "DSP Simulator", types the demo
// password and waits until the amplifier's parameters are shown; the exit code tells whether every
// step was reached. With an argument it saves a picture of the window at the end. It also checks
// the start-up: the host registers the plug-in after the view is built, and no question about
// the radio may have gone out before (it would have failed and been logged).
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/ui/about/about_page.h"
#include "app/ui/application.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/my_home_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/veltrane_app.h"
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#include "tests/support/the.h"

namespace {

using orlivo::Device;

// Generous: the parameter dump alone is 925 indications, and a loaded machine (a parallel test
// run, a build beside it) stretches real time many times over. A passing run never waits this long.
constexpr int kStepTimeoutMs = 60000;

// Runs the event loop until `reached` holds or the step times out. The loop runs freely in
// between (QTest::qWaitFor would sleep 10 ms per turn and slow the 2 ms indications down).
bool waitFor(const std::string& step, const std::function<bool()>& reached) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (reached()) {
      loop.quit();
    }
  });
  poll.start(1);
  QTimer::singleShot(kStepTimeoutMs, &loop, &QEventLoop::quit);
  if (!reached()) {
    loop.exec();
  }
  bool ok = reached();
  std::cerr << (ok ? "reached: " : "NOT reached: ") << step << "\n";
  return ok;
}

void click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The steps of the session; true when every one was reached.
bool runSession(orlivo::VeltraneApp& view, const QString& picture) {
  auto* control = view.findChild<orlivo::ConnectionControl*>();
  if (!waitFor("CONNECT enabled", [&] { return control->connectButton()->isEnabled(); })) {
    return false;
  }
  bool startedCleanly = !orlivo::the<orlivo::Log>().capturedContains("isAvailable failed");
  std::cerr << (startedCleanly ? "reached: " : "NOT reached: ")
            << "no failed availability question at start-up\n";
  if (!startedCleanly) {
    return false;
  }
  click(control->connectButton());
  orlivo::DeviceDialog* list = nullptr;
  if (!waitFor("DSP Simulator listed", [&] {
        list = qobject_cast<orlivo::DeviceDialog*>(view.overlay()->topDialog());
        return list != nullptr && list->row(0) != nullptr &&
               list->row(0)->shownName() == "DSP Simulator";
      })) {
    return false;
  }
  click(list->row(0));
  if (!waitFor("password asked", [&] { return list->passwordShown(); })) {
    return false;
  }
  QTest::keyClicks(list->passwordField(), "123456");
  if (!waitFor("initialised", [] { return orlivo::the<orlivo::Device>().initialized(); }) ||
      !waitFor("dialogs closed", [&] { return view.overlay()->dialogCount() == 0; })) {
    return false;
  }
  view.homePage()->setCurrentPage(orlivo::MyHomePage::kAbout);
  auto* about = qobject_cast<orlivo::AboutPage*>(view.homePage()->page(orlivo::MyHomePage::kAbout));
  QString model = about->modelLabel()->labelText();
  std::cerr << "settings page: " << model.toStdString() << "\n";
  bool shown = model == "Model: " + QString::fromStdString(orlivo::the<orlivo::Device>().model()) &&
               !orlivo::the<orlivo::Device>().model().empty();
  if (!picture.isEmpty()) {
    QTest::qWait(200);
    view.window()->grab().save(picture, "PNG");
  }
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = {"--simulator", "--lang", "en"};
  QString picture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  orlivo::Application app(argc, argv, arguments);
  orlivo::the<orlivo::Log>().startCapture();
  auto* view = qobject_cast<orlivo::VeltraneApp*>(app.createView());
  if (view == nullptr) {
    return 2;
  }
  app.registerPlugin("BluetoothlePlugin", &BluetoothlePluginRegisterWithRegistrar);
  QTimer::singleShot(0, [view, picture] {
    bool ok = runSession(*view, picture);
    QApplication::exit(ok ? 0 : 1);
  });
  return app.run();
}
