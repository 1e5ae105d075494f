/*
 * Drives the connect button and the link symbol inside the complete application window, with a
 * scripted plug-in in place of the radio. State reaches the control in two ways: tests call the
 * device model directly, or they click through the device list and let the plug-in report the
 * connection. Results are read back as status, label, tooltip, painted colour and the number of
 * requests the plug-in received. Answers that matter at start-up have to be scripted before
 * start(), which already asks whether the radio is available. Delays pass only when a test moves
 * the scheduler.
 */
#include "app/ui/connection/connection_control.h"

#include <QTest>

#include "app/device/bluetooth.h"
#include "app/device/device.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/my_home_page.h"
#include "app/ui/theme.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testkit {
namespace {

// Whether `widget` paints an opaque pixel of about `colour`.
bool paintsWith(QWidget* widget, const QColor& colour) {
  QImage image = render(widget);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      // Alpha above 200 leaves out the translucent pixels of smoothed edges. Each channel may
      // differ by at most 7, so a wanted red of 100 accepts 93 to 107. One matching pixel is
      // enough.
      if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 8 &&
          std::abs(c.green() - colour.green()) < 8 && std::abs(c.blue() - colour.blue()) < 8) {
        return true;
      }
    }
  }
  return false;
}

class ConnectionControlTest : public ConnectionUiTest {
 protected:
  // Looks the control up afresh on each call, so it needs a built window; button() relies on the
  // same.
  ConnectionControl* control() const {
    return app->findChild<ConnectionControl*>("ConnectionControl");
  }
  ClickButton* button() const { return control()->connectButton(); }

  // Connects a device through the list: a tap, then the processor's acceptance.
  void connectThroughList() {
    // The click has to come first because row(0) belongs to the dialog it opens, and the
    // advertisement has to come before the tap because it supplies that row. No password verdict
    // is published here, so the list is still open on return.
    click(button());
    advertise("DSP", "AA:01");
    click(top<DeviceDialog>()->row(0));
    plugin.sendConnection("AA:01", "connected");
  }
};

TEST_F(ConnectionControlTest, SymbolAndButtonFollowTheLink) {
  start();
  EXPECT_EQ(control()->status(), ConnectionControl::Status::kDisconnected);
  EXPECT_EQ(button()->labelText(), "CONNECT");
  EXPECT_TRUE(button()->isEnabled());

  // Changes the model directly, so the control is shown to follow the device without a dialog or
  // plug-in report.
  the<Device>().connect();
  EXPECT_EQ(control()->status(), ConnectionControl::Status::kConnected);
  EXPECT_EQ(button()->labelText(), "DISCONNECT");
  EXPECT_TRUE(button()->isEnabled());

  // Switching while connected checks both paths: the shown label is translated at once, and the
  // next state change picks its text in the new language.
  chooseLanguage("zh");
  EXPECT_EQ(button()->labelText(), "断开");
  the<Device>().disconnect();
  EXPECT_EQ(button()->labelText(), "连接");
}

TEST_F(ConnectionControlTest, SymbolColourMarksTheState) {
  start();
  QWidget* symbol = control()->symbol();
  EXPECT_TRUE(paintsWith(symbol, theme::kGrey));
  // Without this check a symbol that paints the accent colour in both states would pass the last
  // expectation.
  EXPECT_FALSE(paintsWith(symbol, theme::kAccent));
  the<Device>().connect();
  EXPECT_TRUE(paintsWith(symbol, theme::kAccent));
}

TEST_F(ConnectionControlTest, BuildingTheViewAsksNothingBeforeThePlugInsAreRegistered) {
  // Builds the window without start(), because start() asks for availability itself. The fixture
  // scripts a positive answer, yet the status stays unavailable since nobody has asked for it.
  app = std::make_unique<VeltraneApp>(context);
  EXPECT_EQ(requestCount("isAvailable"), 0u);
  EXPECT_FALSE(log.capturedContains("isAvailable failed"));
  EXPECT_EQ(control()->status(), ConnectionControl::Status::kUnavailable);
}

TEST_F(ConnectionControlTest, WithoutARadioTheSymbolIsClearAndBothSayWhy) {
  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(false));
  start();
  ASSERT_EQ(control()->status(), ConnectionControl::Status::kUnavailable);
  EXPECT_TRUE(paintsWith(control()->symbol(), theme::kGrey)) << "visible on the dark bar";
  EXPECT_EQ(button()->toolTip(), "Bluetooth is off or unavailable");
  EXPECT_EQ(control()->symbol()->toolTip(), "Bluetooth is off or unavailable");
  chooseLanguage("zh");
  EXPECT_EQ(button()->toolTip(), "蓝牙未开启或不可用");
  EXPECT_EQ(control()->symbol()->toolTip(), "蓝牙未开启或不可用");

  // The new answer counts only when the question is asked again, so time moves on by the re-check
  // delay.
  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(true));
  scheduler.advance(Bluetooth::kRecheckDelayMs);
  ASSERT_TRUE(button()->isEnabled());
  EXPECT_EQ(button()->toolTip(), "");
  EXPECT_EQ(control()->symbol()->toolTip(), "");
}

TEST_F(ConnectionControlTest, ASystemWithoutABluetoothStackIsNamedSo) {
  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(false));
  // The test above leaves isSupported unscripted and gets the "off or unavailable" text; this
  // negative answer selects the other one.
  plugin.answers["isSupported"] = MethodResult::success(ChannelValue(false));
  start();
  scheduler.runAll();
  ASSERT_EQ(control()->status(), ConnectionControl::Status::kUnavailable);
  EXPECT_FALSE(button()->isEnabled());
  EXPECT_EQ(button()->toolTip(), "Bluetooth LE is not available on this system");
  EXPECT_EQ(control()->symbol()->toolTip(), "Bluetooth LE is not available on this system");
  chooseLanguage("zh");
  EXPECT_EQ(button()->toolTip(), "此系统不支持低功耗蓝牙");
}

TEST_F(ConnectionControlTest, ButtonEnablesItselfWhenALaterCheckFindsTheRadio) {
  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(false));
  start();
  ASSERT_FALSE(button()->isEnabled());
  EXPECT_EQ(control()->status(), ConnectionControl::Status::kUnavailable);
  // A click on the disabled button must not open the device list.
  click(button());
  EXPECT_EQ(overlay().dialogCount(), 0);

  // The radio's own re-check has passed; a redraw or a paint while unavailable asks once more.
  scheduler.runAll();
  // Counted after runAll() so that re-checks still pending do not blur the comparison. If 3
  // questions were asked so far, notify() makes it exactly 4, and by the end of the repaint there
  // have to be at least 5.
  std::size_t asked = requestCount("isAvailable");
  the<Device>().notify();
  EXPECT_EQ(requestCount("isAvailable"), asked + 1);
  scheduler.runAll();
  control()->repaint();
  QCoreApplication::processEvents();
  EXPECT_GT(requestCount("isAvailable"), asked + 1);

  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(true));
  scheduler.advance(Bluetooth::kRecheckDelayMs);
  EXPECT_TRUE(button()->isEnabled());
  EXPECT_EQ(control()->status(), ConnectionControl::Status::kDisconnected);
}

TEST_F(ConnectionControlTest, FirstPaintFindsAPlugInRegisteredAfterTheWindowWasBuilt) {
  // A failed call, unlike a negative answer, is what the application sees while no plug-in is
  // registered.
  plugin.answers["isAvailable"] = MethodResult::failure("no plug-in serves bluetoothle/method");
  start();
  ASSERT_FALSE(button()->isEnabled());
  plugin.answers["isAvailable"] = MethodResult::success(ChannelValue(true));
  // The scheduler is not advanced here, so the button is enabled by the paint and not by a timed
  // re-check.
  control()->repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(button()->isEnabled());
  // Once available, painting asks nothing more.
  std::size_t asked = requestCount("isAvailable");
  control()->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(requestCount("isAvailable"), asked);
}

TEST_F(ConnectionControlTest, TakesNoKeyboardFocus) {
  start();
  EXPECT_EQ(control()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(button()->focusPolicy(), Qt::NoFocus);
  // Assistive technology reads the same text as the label, also after a change of language.
  EXPECT_EQ(accessibleName(button()), "CONNECT");
  chooseLanguage("zh");
  EXPECT_EQ(accessibleName(button()), "连接");
}

TEST_F(ConnectionControlTest, DismissingTheListDisconnectsWithoutInitialisation) {
  start();
  connectThroughList();
  // Makes sure the outside click below hits the list, which is still waiting for the verdict.
  ASSERT_NE(top<DeviceDialog>(), nullptr);
  clickOutside();
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_EQ(requestCount("disconnect"), 1u);
}

TEST_F(ConnectionControlTest, AcceptanceOpensAnInitialisationDialogThatStaysOnOutsideClicks) {
  start();
  connectThroughList();
  // Leaves a progress of one half behind, so that the 0.0 expected below proves that acceptance
  // resets it.
  the<Device>().setInitProgressFraction(0.5);
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kAccepted);

  auto* init = top<InitDialog>();
  ASSERT_NE(init, nullptr);
  // A count of 1 means the list was closed and not merely covered by the new dialog.
  EXPECT_EQ(overlay().dialogCount(), 1);
  EXPECT_EQ(the<Device>().initProgress(), 0.0);
  EXPECT_EQ(requestCount("disconnect"), 0u);
  clickOutside();
  // Comparing the pointer shows that the same dialog survived, not that a new one took its place.
  EXPECT_EQ(top<InitDialog>(), init);
}

// The processor's self-description cut by a silence: the dump may still load, but the user
// hears that the model and firmware are not known.
TEST_F(ConnectionControlTest, ALostSelfDescriptionIsToldInANotice) {
  start();
  connectThroughList();
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kLinkUp);
  const QString notice = "The DSP's model and firmware did not arrive: reconnect to read them";
  Bytes description = testkit::deviceFrame(0x09, Bytes(64, 0x41));
  // Delivers only the first 20 bytes of a frame with a 64-byte payload, so it cannot be complete.
  // The notice must not appear yet, because the rest could still follow until the stale-frame
  // timeout has passed.
  receive(Bytes(description.begin(), description.begin() + 20));
  EXPECT_NE(overlay().toast()->text(), notice);
  scheduler.advance(kStaleFrameTimeoutMs);
  EXPECT_EQ(overlay().toast()->text(), notice);
}

TEST_F(ConnectionControlTest, DisconnectAsksTheLinkToGoDown) {
  start();
  connectThroughList();
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  ASSERT_EQ(button()->labelText(), "DISCONNECT");
  // The initialisation dialog covers the bar until the dump has arrived.
  the<BroadcastReceiver>().publish(topics::kInitFinished);
  ASSERT_EQ(overlay().dialogCount(), 0);

  click(button());
  EXPECT_EQ(requestCount("disconnect"), 1u);
  EXPECT_EQ(overlay().dialogCount(), 0);
  // The click only sends the request; the label returns to CONNECT after the plug-in reports the
  // link as down.
  plugin.sendConnection("AA:01", "disconnected");
  EXPECT_EQ(button()->labelText(), "CONNECT");
}

TEST_F(ConnectionControlTest, HomePageListensToInitStartedOnlyWhileItLives) {
  start();
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kInitStarted), 1u);
  // The receiver outlives the window, so a handler left registered would later run on a destroyed
  // page.
  app.reset();
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kInitStarted), 0u);
}

}  // namespace
}  // namespace orlivo::testkit
