#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/observable.h"
#include "app/protocol/message.h"
#include "app/ui/overlay_host.h"
#include "app/ui/veltrane_app.h"
#include "tests/ble/fake_ble_plugin.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {

// Counts a model's notifications while it lives.
class NotificationCounter {
 public:
  explicit NotificationCounter(Observable& model)
      : _model(model), _id(model.addListener([this] { ++count; })) {}
  ~NotificationCounter() { _model.removeListener(_id); }

  int count = 0;

 private:
  Observable& _model;
  ListenerId _id;
};

// The whole application window on the offscreen platform with a scripted plug-in behind the
// Bluetooth LE device link (Bluetooth available unless a test says otherwise). Frames the
// application sends are recorded by the test transport, plug-in requests by the scripted plug-in.
class ConnectionUiTest : public UiTest {
 protected:
  ConnectionUiTest();
  ~ConnectionUiTest() override;

  // Builds and shows the window; tests that change the plug-in's answers first call it later.
  void start();

  OverlayHost& overlay() const { return *app->overlay(); }
  // The content of the topmost dialog, as T; null when none or another kind is on top.
  template <class T>
  T* top() const {
    return qobject_cast<T*>(overlay().topDialog());
  }
  // Presses and releases the left button in the middle of `widget` (or at `point` in it).
  void click(QWidget* widget);
  void click(QWidget* widget, QPoint point);
  // Clicks the barrier of the topmost dialog next to the window's corner.
  void clickOutside();
  // Types `text` into the widget that has the focus.
  void typeText(QWidget* widget, const QString& text);

  // An advertisement of the scripted plug-in.
  void advertise(const std::string& name, const std::string& deviceId);
  // How many requests of `method` the plug-in has seen.
  std::size_t requestCount(const std::string& method) const;
  // The frame `message` builds now, as lower-case hex (what the transport records).
  static std::string frameHex(const Message& message);
  // The accessible name and role of a widget as assistive technology sees them.
  static QString accessibleName(QWidget* widget);

  FakeBlePlugin plugin;
  std::unique_ptr<VeltraneApp> app;
};

}  // namespace orlivo::testkit
