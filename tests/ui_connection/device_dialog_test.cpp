#include "app/ui/connection/device_dialog.h"

#include <QTest>

#include "app/ble/bluetooth_le.h"
#include "app/device/device.h"
#include "app/protocol/device_messages.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/password_field.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/toast.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testing {
namespace {

// The list opened with CONNECT, with one device advertised.
class DeviceDialogTest : public ConnectionUiTest {
 protected:
  void SetUp() override {
    start();
    click(app->findChild<ConnectionControl*>()->connectButton());
    dialog = top<DeviceDialog>();
    ASSERT_NE(dialog, nullptr);
    advertise("DSP Simulator", "AA:01");
  }

  // The processor asks for the password.
  void askForPassword() {
    click(dialog->row(0));
    BroadcastReceiver::instance().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  }

  DeviceDialog* dialog = nullptr;
};

TEST_F(DeviceDialogTest, OpensScanningWithTitleAndSize) {
  EXPECT_EQ(dialog->size(), QSize(300, 500));
  EXPECT_EQ(dialog->titleLabel()->text(), "Device List");
  EXPECT_EQ(accessibleName(dialog), "Device List");
  EXPECT_EQ(requestCount("startScan"), 1u);
  EXPECT_FALSE(dialog->passwordShown());
  EXPECT_FALSE(dialog->passwordField()->isVisible());
  chooseLanguage("zh");
  EXPECT_EQ(dialog->titleLabel()->text(), "设备列表");
  EXPECT_EQ(accessibleName(dialog), "设备列表");
}

TEST_F(DeviceDialogTest, OneRowPerDeviceAndALaterNameFillsTheBlank) {
  advertise("", "BB:02");
  ASSERT_EQ(dialog->results().size(), 2u);
  EXPECT_EQ(dialog->row(1)->shownName(), "--");
  EXPECT_EQ(accessibleName(dialog->row(1)), "--");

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
  EXPECT_EQ(dialog->connectingIndex(), 0);
  EXPECT_EQ(requestCount("stopScan"), 1u);
  ASSERT_EQ(requestCount("connect"), 1u);
  EXPECT_EQ(plugin.requestsOf("connect")[0].arguments.at("deviceId").asString(), "AA:01");

  scheduler.advance(DeviceDialog::kConnectGuardMs - 1);
  click(dialog->row(1));
  EXPECT_EQ(requestCount("connect"), 1u);

  scheduler.advance(1);
  EXPECT_EQ(dialog->connectingIndex(), -1);
  click(dialog->row(1));
  ASSERT_EQ(requestCount("connect"), 2u);
  EXPECT_EQ(plugin.requestsOf("connect")[1].arguments.at("deviceId").asString(), "BB:02");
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
  struct Case {
    const char* typed;
    std::uint32_t sent;
  };
  const Case cases[] = {{"123456", 123456}, {"000123", 123}, {"000000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    transport.frames.clear();
    askForPassword();
    QString typed = c.typed;
    typeText(dialog->passwordField(), typed.left(5));
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_TRUE(dialog->passwordShown());

    typeText(dialog->passwordField(), typed.mid(5));
    EXPECT_EQ(sentHex(), std::vector{frameHex(AuthenticateMessage(c.sent))});
    EXPECT_FALSE(dialog->passwordShown());
    EXPECT_FALSE(dialog->passwordField()->isVisible());
    scheduler.advance(DeviceDialog::kConnectGuardMs);
  }
}

TEST_F(DeviceDialogTest, LettersAreRefused) {
  askForPassword();
  typeText(dialog->passwordField(), "12a3b");
  EXPECT_EQ(dialog->passwordField()->text(), "123");
}

TEST_F(DeviceDialogTest, WrongPasswordShowsTheNoticeAndDisconnects) {
  askForPassword();
  typeText(dialog->passwordField(), "654321");
  BroadcastReceiver::instance().publish(topics::kAuthenticate, AuthVerdict::kWrongPassword);
  EXPECT_TRUE(overlay().toast()->isShowing());
  EXPECT_EQ(overlay().toast()->text(), "The password is incorrect, please re-enter");
  EXPECT_EQ(requestCount("disconnect"), 1u);
  EXPECT_EQ(top<DeviceDialog>(), dialog);

  // Once the guard has passed the device can be tapped again and asks afresh.
  scheduler.advance(DeviceDialog::kConnectGuardMs);
  askForPassword();
  EXPECT_EQ(requestCount("connect"), 2u);
  EXPECT_TRUE(dialog->passwordField()->text().isEmpty());
}

TEST_F(DeviceDialogTest, WrongPasswordNoticeInChinese) {
  chooseLanguage("zh");
  askForPassword();
  BroadcastReceiver::instance().publish(topics::kAuthenticate, AuthVerdict::kWrongPassword);
  EXPECT_EQ(overlay().toast()->text(), "密码错误，请重新输入");
}

TEST_F(DeviceDialogTest, AcceptanceWithTheFieldShownClosesTheList) {
  askForPassword();
  ASSERT_TRUE(dialog->passwordShown());
  BroadcastReceiver::instance().publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  EXPECT_EQ(top<DeviceDialog>(), nullptr);
}

TEST_F(DeviceDialogTest, OtherVerdictsAreIgnored) {
  constexpr int kUnknownVerdict = 2;
  askForPassword();
  BroadcastReceiver::instance().publish(topics::kAuthenticate, kUnknownVerdict);
  EXPECT_EQ(top<DeviceDialog>(), dialog);
  EXPECT_TRUE(dialog->passwordShown());
  EXPECT_EQ(requestCount("disconnect"), 0u);
}

TEST_F(DeviceDialogTest, ClosingStopsEverythingItStarted) {
  click(dialog->row(0));
  std::size_t stops = requestCount("stopScan");
  std::size_t pending = scheduler.pendingCount();
  clickOutside();
  EXPECT_EQ(top<DeviceDialog>(), nullptr);
  EXPECT_EQ(requestCount("stopScan"), stops + 1);
  EXPECT_EQ(scheduler.pendingCount(), pending - 1);
  EXPECT_EQ(BroadcastReceiver::instance().handlerCount(topics::kAuthenticate), 0u);
}

}  // namespace
}  // namespace orlivo::testing
