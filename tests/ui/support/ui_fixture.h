#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <string>
#include <vector>

#include "app/presets/backup_store.h"
#include "app/presets/tuning_journal.h"
#include "tests/support/core_fixture.h"

namespace orlivo::testkit {

// A fresh application context with an English operating system, on the one QApplication of the
// test process (offscreen platform), with the accessibility factory installed. Automatic backups
// and the journal of the live tuning go to a temporary folder of the test's own, never to the
// user's application data, and so do the settings the application remembers (QSettings).
class UiTest : public CoreTest {
 protected:
  UiTest();
  ~UiTest() override;

  // The operating system's preferred languages for this test ("en-US", "zh-CN", ...).
  void setSystemLanguages(std::vector<std::string> tags);
  // Presses the settings page's ENGLISH or CHINESE button, as far as the setting goes.
  void chooseLanguage(const std::string& languageCode);

  // Shows a top-level widget and waits until it is exposed.
  void showAndWait(QWidget* widget);
  // Makes the window of `widget` active and gives `widget` the keyboard focus.
  void focus(QWidget* widget);
  // Turns the mouse wheel over `widget` by `angle` eighths of a degree (positive: away from the
  // user, as Qt counts it), delivered as the window system's own event.
  void turnWheel(QWidget* widget, int angle);

  QTemporaryDir backupsRoot;
  QTemporaryDir settingsRoot;
  // The backups folder of this test (inside backupsRoot, not yet created).
  BackupStore& backups;
  // The journal of the live tuning, in "journal" beside the backups folder.
  TuningJournal& journal;
};

// The widget as it is painted now.
QImage render(QWidget* widget);
// The colour painted at `point` of the widget.
QColor pixelAt(QWidget* widget, QPoint point);
// Writes the widget (or a whole window) to a PNG file; creates the folder when missing.
bool saveWidgetPng(QWidget* widget, const QString& path);

// Counts the events of one type a widget receives from its making on (its own and those its
// children pass on).
class EventCount : public QObject {
 public:
  EventCount(QWidget* watched, QEvent::Type type) : _type(type) {
    watched->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    count += event->type() == _type ? 1 : 0;
    return false;
  }

 private:
  QEvent::Type _type;
};

// Counts the paint events a widget receives from its making on.
class PaintCount : public EventCount {
 public:
  explicit PaintCount(QWidget* watched) : EventCount(watched, QEvent::Paint) {}
};

}  // namespace orlivo::testkit
