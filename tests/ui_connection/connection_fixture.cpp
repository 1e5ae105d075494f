/*
 * Builds the application around a scripted plug-in and gives tests the hands of a user. The
 * constructor prepares the plug-in and the device link, start() creates the window and redirects
 * its frames to the recording transport, and the input helpers then act on real widgets. Clicks
 * and typing process pending events before they return, so a test can check the result straight
 * away.
 */
#include "tests/ui_connection/connection_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "app/ble/ble_device_link.h"
#include "app/device/bluetooth.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/communicator.h"
#include "app/protocol/message_center.h"
#include "tests/support/the.h"

namespace orlivo::testkit {

ConnectionUiTest::ConnectionUiTest() : plugin(context.get<ChannelMessenger>()) {
  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(true));
  context.getOr<DeviceLink, BleDeviceLink>();
}

ConnectionUiTest::~ConnectionUiTest() {
  app.reset();
  // No event loop runs after the test, so objects released with deleteLater() are deleted here,
  // while the plug-in and the context still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ConnectionUiTest::start() {
  app = std::make_unique<VeltraneApp>(context);
  // As the application does once the host has registered the plug-ins.
  the<Bluetooth>().checkAvailable();
  app->resize(1280, 600);
  showAndWait(app.get());
  // Key events depend on focus, which Qt gives to widgets of the active window.
  QApplication::setActiveWindow(app.get());
  // The home page made the Bluetooth transport current; frames go to the recorder instead.
  transport.attachTo(the<CurrentTransport>());
}

void ConnectionUiTest::click(QWidget* widget) { click(widget, widget->rect().center()); }

void ConnectionUiTest::click(QWidget* widget, QPoint point) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QCoreApplication::processEvents();
}

void ConnectionUiTest::clickOutside() {
  QWidget* content = overlay().topDialog();
  ASSERT_NE(content, nullptr);
  // The barrier is the parent of the dialog's content, and a point 4 pixels from its corner misses
  // the content.
  QWidget* barrier = content->parentWidget();
  click(barrier, QPoint(4, 4));
}

void ConnectionUiTest::typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // A key without an ASCII key code still carries its text, like an input method's.
    Qt::Key key =
        c.unicode() < 0x80 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
    // For ASCII the upper-case code equals the Qt key: 'a' becomes 0x41, Qt::Key_A, while the text
    // sent stays "a".
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
  }
  QCoreApplication::processEvents();
}

void ConnectionUiTest::advertise(const std::string& name, const std::string& deviceId) {
  plugin.send({{"type", "ScanResult"}, {"name", name}, {"deviceId", deviceId}});
}

std::size_t ConnectionUiTest::requestCount(const std::string& method) const {
  return plugin.requestsOf(method).size();
}

std::string ConnectionUiTest::frameHex(const Message& message) {
  return toHex(message.build(the<MessageCenter>().scope()));
}

QString ConnectionUiTest::accessibleName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face == nullptr ? QString() : face->text(QAccessible::Name);
}

}  // namespace orlivo::testkit
