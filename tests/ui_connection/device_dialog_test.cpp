/*
 * Drives the device list through the app as a user would: the list is opened with a click on the
 * connect button, devices arrive as advertisements, and the processor's answers are published on
 * the BroadcastReceiver. Requests to the radio are counted by name, and password frames are read
 * from the transport. Time moves when a test advances the scheduler, which lets the tests check
 * both sides of a timeout to the millisecond. The fixtures differ in what the radio offers:
 * nothing, one advertised device, or paired devices alone.
 */
#include "app/ui/connection/device_dialog.h"

#include <QTest>
#include <QUrl>
#include <algorithm>

#include "app/device/device.h"
#include "app/protocol/device_messages.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui/support/url_recorder.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testkit {
namespace {

// The list opened with CONNECT, with nothing around.
class EmptyDeviceListTest : public ConnectionUiTest {
 protected:
  // The assertion ends the set-up if the click opened no list, because the tests use the pointer
  // without checking it again.
  void SetUp() override {
    start();
    click(app->findChild<ConnectionControl*>()->connectButton());
    dialog = top<DeviceDialog>();
    ASSERT_NE(dialog, nullptr);
  }

  // Points at a dialog the fixture does not own. Tests that close the list ask top<DeviceDialog>()
  // afterwards and leave this pointer alone.
  DeviceDialog* dialog = nullptr;
};

// The list with one device advertised.
class DeviceDialogTest : public EmptyDeviceListTest {
 protected:
  // The base set-up comes first because the list must be open when the device is advertised. That
  // device is row 0 in the tests below.
  void SetUp() override {
    EmptyDeviceListTest::SetUp();
    advertise("DSP Simulator", "AA:01");
  }

  // The processor asks for the password.
  void askForPassword() {
    // The tap is what sends the connect request, and it is ignored while the guard of an earlier
    // tap runs. A test that calls this twice must advance kConnectGuardMs in between, or the
    // second call makes no new attempt.
    click(dialog->row(0));
    the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  }
};

TEST_F(DeviceDialogTest, OpensScanningWithTitleAndSize) {
  EXPECT_EQ(dialog->size(), QSize(300, 500));
  EXPECT_EQ(dialog->titleLabel()->text(), "Device List");
  EXPECT_EQ(accessibleName(dialog), "Device List");
  // Opening the list is enough to start the scan, and it does so once.
  EXPECT_EQ(requestCount("startScan"), 1u);
  EXPECT_FALSE(dialog->passwordShown());
  EXPECT_FALSE(dialog->passwordField()->isVisible());
  chooseLanguage("zh");
  EXPECT_EQ(dialog->titleLabel()->text(), "设备列表");
  EXPECT_EQ(accessibleName(dialog), "设备列表");
}

TEST_F(DeviceDialogTest, OneRowPerDeviceAndALaterNameFillsTheBlank) {
  // A device without a name still gets its row, with "--" standing in for the name on screen and
  // for accessibility.
  advertise("", "BB:02");
  ASSERT_EQ(dialog->results().size(), 2u);
  EXPECT_EQ(dialog->row(1)->shownName(), "--");
  EXPECT_EQ(accessibleName(dialog->row(1)), "--");

  // Rows are matched by device id, so none of these three adds one. The order matters: the first
  // blank changes nothing, "Amp" replaces "--", and the last blank must not wipe "Amp" again.
  advertise("", "BB:02");
  advertise("Amp", "BB:02");
  advertise("", "BB:02");
  ASSERT_EQ(dialog->results().size(), 2u);
  EXPECT_EQ(dialog->row(1)->shownName(), "Amp");
  EXPECT_EQ(dialog->row(1)->deviceId(), "BB:02");
  EXPECT_EQ(accessibleName(dialog->row(1)), "Amp");
  EXPECT_EQ(dialog->row(0)->shownName(), "DSP Simulator");
}

TEST_F(DeviceDialogTest, TapConnectsAndASecondTapWithinTenSecondsIsIgnored) {
  advertise("Other", "BB:02");
  click(dialog->row(0));
  // connectingIndex() is the row being connected, and -1 when the list is free for a new tap.
  EXPECT_EQ(dialog->connectingIndex(), 0);
  EXPECT_EQ(requestCount("stopScan"), 1u);
  ASSERT_EQ(requestCount("connect"), 1u);
  EXPECT_EQ(plugin.requestsOf("connect")[0].arguments.at("deviceId").asString(), "AA:01");
  EXPECT_EQ(context.get<ChosenDevice>().deviceId, "AA:01") << "what the journal tells apart";

  // One millisecond before the guard ends the tap must still be refused. It goes to the other row,
  // which shows that the guard covers the whole list and not just the tapped device.
  scheduler.advance(DeviceDialog::kConnectGuardMs - 1);
  click(dialog->row(1));
  EXPECT_EQ(requestCount("connect"), 1u);

  // This last millisecond completes the guard, so the same tap on row 1 now goes through as the
  // second request.
  scheduler.advance(1);
  EXPECT_EQ(dialog->connectingIndex(), -1);
  click(dialog->row(1));
  ASSERT_EQ(requestCount("connect"), 2u);
  EXPECT_EQ(plugin.requestsOf("connect")[1].arguments.at("deviceId").asString(), "BB:02");
  EXPECT_EQ(context.get<ChosenDevice>().deviceId, "BB:02");
  EXPECT_EQ(context.get<ChosenDevice>().name, "Other");
}

TEST_F(DeviceDialogTest, PasswordFieldShowsFocusedWithItsHint) {
  askForPassword();
  PasswordField* field = dialog->passwordField();
  EXPECT_TRUE(dialog->passwordShown());
  EXPECT_TRUE(field->isVisible());
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->placeholderText(), "Please input password");
  EXPECT_EQ(accessibleName(field), "Please input password");
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  chooseLanguage("zh");
  EXPECT_EQ(field->placeholderText(), "请输入密码");
  EXPECT_EQ(accessibleName(field), "请输入密码");
}

TEST_F(DeviceDialogTest, SixthDigitSendsThePasswordAtOnceAsANumber) {
  // Pairs the typed digits with the number sent. The count of digits triggers the sending, not the
  // value: "000123" goes out as 123 and "000000" as 0, although the leading zeros are lost in the
  // number.
  struct Case {
    const char* typed;
    std::uint32_t sent;
  };
  const Case cases[] = {{"123456", 123456}, {"000123", 123}, {"000000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied for each case, so that the frames checked below belong to this password alone.
    transport.frames.clear();
    askForPassword();
    QString typed = c.typed;
    // For "123456" this types "12345", which must send nothing and keep the field open; mid(5)
    // below then adds the "6" that completes it.
    typeText(dialog->passwordField(), typed.left(5));
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_TRUE(dialog->passwordShown());

    typeText(dialog->passwordField(), typed.mid(5));
    EXPECT_EQ(sentHex(), std::vector{frameHex(AuthenticateMessage(c.sent))});
    EXPECT_FALSE(dialog->passwordShown());
    EXPECT_FALSE(dialog->passwordField()->isVisible());
    // Lets the guard started by this round's tap run out; otherwise the next round's
    // askForPassword() would tap a row that does not react.
    scheduler.advance(DeviceDialog::kConnectGuardMs);
  }
}

TEST_F(DeviceDialogTest, LettersAreRefused) {
  askForPassword();
  // The letters are dropped one by one while the digits around them stay, so "12a3b" leaves "123".
  // Three digits are also too few to send the password, which would hide the field.
  typeText(dialog->passwordField(), "12a3b");
  EXPECT_EQ(dialog->passwordField()->text(), "123");
}

TEST_F(DeviceDialogTest, WrongPasswordShowsTheNoticeAndDisconnects) {
  askForPassword();
  typeText(dialog->passwordField(), "654321");
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kWrongPassword);
  EXPECT_TRUE(overlay().toast()->isShowing());
  EXPECT_EQ(overlay().toast()->text(), "The password is incorrect, please re-enter");
  EXPECT_EQ(requestCount("disconnect"), 1u);
  // The list stays open after a refusal, and it is the same dialog, so its rows are still there
  // for another try.
  EXPECT_EQ(top<DeviceDialog>(), dialog);

  // Once the guard has passed the device can be tapped again and asks afresh.
  scheduler.advance(DeviceDialog::kConnectGuardMs);
  askForPassword();
  EXPECT_EQ(requestCount("connect"), 2u);
  // The digits of the refused attempt must not be left in the field, where they would count
  // towards the next six.
  EXPECT_TRUE(dialog->passwordField()->text().isEmpty());
}

TEST_F(DeviceDialogTest, WrongPasswordNoticeInChinese) {
  chooseLanguage("zh");
  askForPassword();
  // No digits were typed here: the notice follows from the verdict alone.
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kWrongPassword);
  EXPECT_EQ(overlay().toast()->text(), "密码错误，请重新输入");
}

TEST_F(DeviceDialogTest, AcceptanceWithTheFieldShownClosesTheList) {
  askForPassword();
  ASSERT_TRUE(dialog->passwordShown());
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  EXPECT_EQ(top<DeviceDialog>(), nullptr);
}

TEST_F(DeviceDialogTest, OtherVerdictsAreIgnored) {
  // A value the list does not act on. It must neither close the list nor hide the field nor
  // disconnect.
  constexpr int kUnknownVerdict = 2;
  askForPassword();
  the<BroadcastReceiver>().publish(topics::kAuthenticate, kUnknownVerdict);
  EXPECT_EQ(top<DeviceDialog>(), dialog);
  EXPECT_TRUE(dialog->passwordShown());
  EXPECT_EQ(requestCount("disconnect"), 0u);
}

TEST_F(DeviceDialogTest, ClosingStopsEverythingItStarted) {
  click(dialog->row(0));
  // Both baselines are taken after the tap, because the tap itself stops the scan and starts the
  // guard. What is compared below is therefore the effect of closing alone: one more stopScan and
  // one pending callback fewer.
  std::size_t stops = requestCount("stopScan");
  std::size_t pending = scheduler.pendingCount();
  clickOutside();
  EXPECT_EQ(top<DeviceDialog>(), nullptr);
  EXPECT_EQ(requestCount("stopScan"), stops + 1);
  EXPECT_EQ(scheduler.pendingCount(), pending - 1);
  // The receiver goes on existing after the list has closed, so a handler left behind would still
  // be called for a dialog that is gone.
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kAuthenticate), 0u);
}

// The brightest grey level painted where a row draws its name, over the dialog it sits in: text
// drawn dimmed is darker.
int brightestName(DeviceRow* row) {
  QCoreApplication::processEvents();  // pending layouts
  // The whole window is rendered, not just the row, so that the grey levels include what lies
  // beneath the row.
  QImage image = render(row->window());
  // Widget positions are in logical units and the image is in device pixels. At a ratio of 2, a
  // row at (10, 20) starts at pixel (20, 40).
  qreal ratio = image.devicePixelRatio();
  QPoint origin = row->mapTo(row->window(), QPoint(0, 0)) * ratio;
  // Only the upper left quarter of the row is searched, half its width by half its height, which
  // keeps the rest of the row out of the result.
  QRect name(origin, QSize(int(row->width() / 2 * ratio), int(row->height() / 2 * ratio)));
  int best = 0;
  for (int y = name.top(); y <= name.bottom(); ++y) {
    for (int x = name.left(); x <= name.right(); ++x) {
      // qGray gives 0 to 255. Taking the maximum picks the core of the letters and passes over
      // their blended edges and the darker background.
      best = std::max(best, qGray(image.pixel(x, y)));
    }
  }
  return best;
}

TEST_F(DeviceDialogTest, TappedRowSaysConnectingUntilTheProcessorAnswers) {
  advertise("Other", "BB:02");
  EXPECT_EQ(dialog->row(0)->state(), DeviceRow::State::kReady);
  EXPECT_EQ(dialog->row(0)->statusText(), "");
  // Measured before the tap, while row 1 is still bright, as the reference for the dimmed drawing.
  int ready = brightestName(dialog->row(1));
  click(dialog->row(0));
  EXPECT_EQ(dialog->row(0)->statusText(), "Connecting…");
  EXPECT_FALSE(dialog->row(0)->dimmed());
  EXPECT_TRUE(dialog->row(1)->dimmed());
  // The drop must exceed 60 grey levels, so a small difference in rendering does not pass for
  // dimming: from 230, for example, the name would have to fall below 170.
  EXPECT_LT(brightestName(dialog->row(1)), ready - 60) << "an inert row is drawn dimmed";
  // The accessible name stays the device's own name; the progress is reported in the status text.
  EXPECT_EQ(accessibleName(dialog->row(0)), "DSP Simulator");
  chooseLanguage("zh");
  EXPECT_EQ(dialog->row(0)->statusText(), "正在连接…");
  chooseLanguage("en");

  // Being asked for the password ends the connecting state but not the guard, so the tapped row is
  // now dimmed like the other one.
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  EXPECT_NE(dialog->row(0)->statusText(), "Connecting…");
  EXPECT_TRUE(dialog->row(0)->dimmed());
}

TEST_F(DeviceDialogTest, AnAttemptWithoutAnswerEndsWithTheGuard) {
  // No verdict is published in this test, so only the guard can bring the row back to ready, and
  // it does so exactly at kConnectGuardMs.
  click(dialog->row(0));
  scheduler.advance(DeviceDialog::kConnectGuardMs - 1);
  EXPECT_EQ(dialog->row(0)->statusText(), "Connecting…");
  scheduler.advance(1);
  EXPECT_EQ(dialog->row(0)->state(), DeviceRow::State::kReady);
  EXPECT_EQ(dialog->row(0)->statusText(), "");
}

TEST_F(DeviceDialogTest, AfterAWrongPasswordTheDimmedRowsCountDownToTheNextTap) {
  advertise("Other", "BB:02");
  askForPassword();
  typeText(dialog->passwordField(), "654321");
  // The countdown runs from the tap, not from the refusal. Three of the ten seconds are used up
  // before the verdict arrives, so the rows begin at 7 and not at 10.
  scheduler.advance(3 * DeviceDialog::kCountdownStepMs);
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kWrongPassword);
  struct Step {
    // Relative to the step before, so the steps add up. The seconds left are rounded up: 999 ms
    // on, 6.001 s remain and the text still says 7; one more millisecond makes it 6, and another
    // 5000 make it 1.
    int advanceMs;
    const char* english;
    const char* chinese;
  };
  const Step steps[] = {{0, "Try again in 7 s", "7 秒后重试"},
                        {999, "Try again in 7 s", "7 秒后重试"},
                        {1, "Try again in 6 s", "6 秒后重试"},
                        {5000, "Try again in 1 s", "1 秒后重试"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.english);
    scheduler.advance(step.advanceMs);
    for (int i : {0, 1}) {
      EXPECT_TRUE(dialog->row(i)->dimmed());
      EXPECT_EQ(dialog->row(i)->statusText(), step.english);
    }
    chooseLanguage("zh");
    EXPECT_EQ(dialog->row(1)->statusText(), step.chinese);
    // Back to English, because the next step checks the English text first.
    chooseLanguage("en");
    click(dialog->row(1));
    // The one request is that of askForPassword(), so the count must stay at 1 through all the
    // steps.
    EXPECT_EQ(requestCount("connect"), 1u) << "a dimmed row does not react";
  }
  // The tenth second since the tap: the guard ends, and the rows lose their text and their dimming
  // together.
  scheduler.advance(DeviceDialog::kCountdownStepMs);
  EXPECT_FALSE(dialog->row(1)->dimmed());
  EXPECT_EQ(dialog->row(1)->statusText(), "");
  click(dialog->row(1));
  EXPECT_EQ(requestCount("connect"), 2u) << "a bright row reacts";
}

TEST_F(EmptyDeviceListTest, SaysScanningThenThatNothingWasFound) {
  TextLabel* status = dialog->statusLabel();
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text(), "Scanning…");
  chooseLanguage("zh");
  EXPECT_EQ(status->text(), "正在扫描…");
  // With nothing found, the text changes exactly at the end of the scan window, so it is checked
  // one millisecond before and again at the end.
  scheduler.advance(DeviceDialog::kScanWindowMs - 1);
  EXPECT_EQ(status->text(), "正在扫描…");
  scheduler.advance(1);
  EXPECT_EQ(status->text(), "未找到设备");
  chooseLanguage("en");
  EXPECT_EQ(status->text(), "No amplifier found");
  EXPECT_TRUE(status->isVisible());

  // A late advertisement still counts.
  advertise("Late", "CC:03");
  EXPECT_FALSE(status->isVisible());
  ASSERT_NE(dialog->row(0), nullptr);
}

TEST_F(EmptyDeviceListTest, ScanningStaysSaidWhileDevicesArriveAndEndsQuietly) {
  advertise("DSP Simulator", "AA:01");
  EXPECT_TRUE(dialog->statusLabel()->isVisible());
  EXPECT_EQ(dialog->statusLabel()->text(), "Scanning…");
  // With a device in the list, the end of the window hides the label instead of saying that
  // nothing was found.
  scheduler.advance(DeviceDialog::kScanWindowMs);
  EXPECT_FALSE(dialog->statusLabel()->isVisible());
}

// A radio that lists only the devices paired in the system's settings (Windows), with no amplifier
// paired yet. The system's settings page is caught instead of opened.
class PairedOnlyDeviceListTest : public ConnectionUiTest {
 protected:
  void SetUp() override {
    // Set before start(), so the answer is in place whenever the app asks for it.
    plugin.answers["pairingRequired"] = MethodResult::success(ChannelValue(true));
    start();
    click(app->findChild<ConnectionControl*>()->connectButton());
    dialog = top<DeviceDialog>();
    ASSERT_NE(dialog, nullptr);
  }
  // Sends the scan result itself because it must carry the paired flag, which is what sets it
  // apart from a device that only advertises.
  void listPaired(const std::string& name, const std::string& deviceId) {
    plugin.send({{"type", "ScanResult"}, {"name", name}, {"deviceId", deviceId}, {"paired", true}});
  }

  // Catches addresses with this scheme. As a member it is in place before SetUp() runs and stays
  // until the test is over.
  UrlRecorder opened{"ms-settings"};
  DeviceDialog* dialog = nullptr;
};

TEST_F(PairedOnlyDeviceListTest, WithoutAPairedAmplifierTheListSendsTheUserToTheSystemSettings) {
  EXPECT_EQ(requestCount("pairingRequired"), 1u);
  ASSERT_TRUE(dialog->pairingRequired());
  TextLabel* status = dialog->statusLabel();
  ClickButton* settings = dialog->settingsButton();
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text(), "Pair the amplifier in Windows' Bluetooth settings first");
  ASSERT_TRUE(settings->isVisible());
  EXPECT_EQ(accessibleName(settings), "Bluetooth settings");
  chooseLanguage("zh");
  EXPECT_EQ(status->text(), "请先在 Windows 蓝牙设置中配对功放");
  EXPECT_EQ(accessibleName(settings), "蓝牙设置");

  // Waiting does not help: the scan window ending changes nothing.
  scheduler.advance(DeviceDialog::kScanWindowMs);
  EXPECT_EQ(status->text(), "请先在 Windows 蓝牙设置中配对功放");

  click(settings);
  // Comparing the whole list also proves that one click opens one page.
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("ms-settings:bluetooth")});

  // A device that only advertises (the virtual amplifier) is no paired amplifier.
  advertise("DSP Simulator", "AA:01");
  EXPECT_TRUE(settings->isVisible());
}

TEST_F(PairedOnlyDeviceListTest, APairedAmplifierIsListedAsPairedAndTheRequestGoes) {
  listPaired("DSP-16", "BTHLE#AA:02");
  ASSERT_NE(dialog->row(0), nullptr);
  EXPECT_FALSE(dialog->settingsButton()->isVisible());
  EXPECT_EQ(dialog->row(0)->statusText(), "Paired");
  // The spoken value joins the device id and the status, so devices with the same name can be told
  // apart.
  EXPECT_EQ(dialog->row(0)->accessibleValue(), "BTHLE#AA:02, Paired");
  chooseLanguage("zh");
  EXPECT_EQ(dialog->row(0)->statusText(), "已配对");

  // While it connects the row says so; once free again it is paired as before.
  click(dialog->row(0));
  // The language is still Chinese from above, and the connecting text takes the place of "已配对".
  EXPECT_EQ(dialog->row(0)->statusText(), "正在连接…");
  EXPECT_EQ(requestCount("connect"), 1u);
}

// This fixture gives no answer for pairingRequired. The list then takes the radio for one that
// scans and ends with the ordinary text, without the settings button.
TEST_F(EmptyDeviceListTest, ARadioThatScansNeverAsksToPair) {
  EXPECT_FALSE(dialog->pairingRequired());
  EXPECT_FALSE(dialog->settingsButton()->isVisible());
  scheduler.advance(DeviceDialog::kScanWindowMs);
  EXPECT_EQ(dialog->statusLabel()->text(), "No amplifier found");
  EXPECT_FALSE(dialog->settingsButton()->isVisible());
}

}  // namespace
}  // namespace orlivo::testkit
