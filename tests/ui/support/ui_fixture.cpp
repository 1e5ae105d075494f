/*
 * Gives each test its own application context on top of a single QApplication shared by the
 * process, and helpers that act on widgets as a user would. The constructor completes the context,
 * then creates the application, redirects the settings and fixes the system language; the
 * destructor flushes pending widget deletions while the context still exists. focus() goes through
 * showAndWait() when the window is hidden, and pixelAt() reads from the picture render() takes.
 */
#include "tests/ui/support/ui_fixture.h"

#include <QtTest/qtestspontaneevent.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include "app/platform/task_runner.h"
#include "app/store/data_center.h"
#include "app/ui/accessible_control.h"
#include "app/ui/active_language.h"
#include "app/ui/bilingual.h"
#include "app/ui/locale_setting.h"

namespace orlivo::testkit {

namespace {

// One QApplication for the whole test process; Qt does not support making a second one.
QApplication& application() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace

// The temporary folders are declared before these references, so their paths are ready when the
// store and the journal are made.
UiTest::UiTest()
    : backups(context.emplace<BackupStore>(
          std::filesystem::path(backupsRoot.filePath("backups").toStdString()))),
      journal(context.emplace<TuningJournal>(
          std::filesystem::path(backupsRoot.filePath("journal").toStdString()),
          context.get<DataCenter>(), context.get<Scheduler>(), context.get<TaskRunner>(),
          context.get<Clock>(), context.get<Log>())) {
  // Texts are drawn in this context's language.
  context.get<TextLanguage>();
  // Must come before a test makes its first widget, which Qt refuses without an application.
  application();
  // setPath() does not touch QSettings objects that already exist.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsRoot.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsRoot.path());
  installAccessibility();
  setSystemLanguages({"en-US"});
}

UiTest::~UiTest() {
  // Widgets deleted with deleteLater by the test go before the context does.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void UiTest::setSystemLanguages(std::vector<std::string> tags) {
  context.get<ActiveLanguage>().setSystemLanguages(std::move(tags));
}

// Sets language and country before notify(), so that call tells of a matching pair: "zh" goes with
// CN, anything else with US.
void UiTest::chooseLanguage(const std::string& languageCode) {
  LocaleSetting& setting = context.get<LocaleSetting>();
  setting.setLanguageCode(languageCode);
  setting.setCountryCode(languageCode == "zh" ? "CN" : "US");
  setting.notify();
}

void UiTest::showAndWait(QWidget* widget) {
  widget->show();
  // A failed ASSERT leaves this helper, not the test that called it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
}

void UiTest::focus(QWidget* widget) {
  QWidget* window = widget->window();
  if (!window->isVisible()) {
    showAndWait(window);
  }
  // A widget gets the keyboard focus once its window is active, hence this order.
  QApplication::setActiveWindow(window);
  widget->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
}

void UiTest::turnWheel(QWidget* widget, int angle) {
  QPointF centre = QRectF(widget->rect()).center();
  QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(0, 0), QPoint(0, angle),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // As the window system delivers it (sendEvent would make it a synthesised one): an event the
  // widget ignores goes on to its parent.
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(widget, &event);
}

QImage render(QWidget* widget) { return widget->grab().toImage(); }

QColor pixelAt(QWidget* widget, QPoint point) {
  // The image is in device pixels: at a ratio of 2, point (3, 4) is read at (6, 8).
  QImage image = render(widget);
  qreal ratio = image.devicePixelRatio();
  return image.pixelColor(QPoint(qRound(point.x() * ratio), qRound(point.y() * ratio)));
}

bool saveWidgetPng(QWidget* widget, const QString& path) {
  // The result of mkpath() is not looked at; a folder that could not be made shows as a failed
  // save.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return widget->grab().save(path, "PNG");
}

}  // namespace orlivo::testkit
