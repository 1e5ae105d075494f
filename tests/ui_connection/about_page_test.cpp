/*
 * Drives the about page and the dialogs it opens with simulated clicks and typing, then checks
 * label texts, stored device data and the frames collected in transport.frames. The base fixture
 * starts the application on the about page with no initialised processor; initialise() supplies
 * one, and has to come first wherever a button needs it. Two derived fixtures go on to open the
 * password dialog or the rename dialog, so their tests begin inside it. Collected frames add up
 * over a test, so tests whose preparation stores a name clear them before the step under test.
 */
#include "app/ui/about/about_page.h"

#include <QTest>

#include "app/device/device.h"
#include "app/protocol/device_messages.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/ui/about/change_password_dialog.h"
#include "app/ui/about/name_field.h"
#include "app/ui/about/rename_dialog.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/locale_setting.h"
#include "app/ui/my_home_page.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testkit {
namespace {

class AboutPageTest : public ConnectionUiTest {
 protected:
  void SetUp() override {
    start();
    app->homePage()->setCurrentPage(MyHomePage::kAbout);
    // The cast yields null both for a missing page and for a page of another type, so the one
    // assertion below covers both.
    page = qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
    ASSERT_NE(page, nullptr);
  }

  // A processor that has described itself and sent its dump.
  void initialise() {
    // The state is filled in before connect() and init(), so a redraw set off by those calls
    // already finds the model and the firmware.
    DeviceState& state = the<DeviceState>();
    state.model = "OV-DSP16";
    // The length is explicit because construction from the bare literal would stop at the first
    // NUL: six characters of text and three of padding make 9.
    state.firmware = std::string("FW-2.1\0\0\0", 9);
    the<Device>().connect();
    the<Device>().init();
  }

  // Looked up in the home page, not created or deleted here; null until SetUp() has run.
  AboutPage* page = nullptr;
};

TEST_F(AboutPageTest, ShowsWhatTheApplicationAndProcessorReport) {
  EXPECT_EQ(page->versionLabel()->labelText(), "Version: v1.1_20230426");
  // Before a processor has reported, the label holds an all-zero date and is not left blank.
  EXPECT_EQ(page->activationLabel()->labelText(), "Activation Date: 0000-00-00");
  initialise();
  EXPECT_EQ(page->modelLabel()->labelText(), "Model: OV-DSP16");
  // The expected text ends right after the 1, so the NUL padding set by initialise() must not
  // reach the label.
  EXPECT_EQ(page->firmwareLabel()->labelText(), "Firmware: FW-2.1");
  EXPECT_EQ(accessibleName(page->modelLabel()), "Model: OV-DSP16");

  chooseLanguage("zh");
  EXPECT_EQ(page->versionLabel()->labelText(), "软件版本: v1.1_20230426");
  EXPECT_EQ(page->modelLabel()->labelText(), "机型: OV-DSP16");
  EXPECT_EQ(page->firmwareLabel()->labelText(), "固件: FW-2.1");
}

TEST_F(AboutPageTest, ActivationDateCarriesTheWarrantyNoteOnceExpired) {
  // The test clock stands at 2024-03-05.
  struct Case {
    LocalDateTime activated;
    const char* english;
    const char* chinese;
  };
  // The first date lies about three months before the test clock, the second about twenty-six, so
  // the cases show both outcomes without pinning down the exact day the warranty ends. The note
  // itself is expected in Chinese under either language.
  const Case cases[] = {
      {{2023, 12, 1, 0, 0, 0}, "Activation Date: 2023-12-01", "激活日期: 2023-12-01"},
      {{2022, 1, 7, 0, 0, 0},
       "Activation Date: 2022-01-07（已过保修期）",
       "激活日期: 2022-01-07（已过保修期）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    the<DeviceState>().activationTime = c.activated;
    // The previous round ended in Chinese, so the language goes back to English first. The
    // activation time is a plain assignment, and notify() is what makes the page pick it up.
    chooseLanguage("en");
    the<Device>().notify();
    EXPECT_EQ(page->activationLabel()->labelText(), c.english);
    // Measured in English, where the prefix is the longer one; the label with the warranty note
    // still has to fit the column.
    EXPECT_LE(page->activationLabel()->sizeHint().width(), AboutPage::kColumnWidth);
    chooseLanguage("zh");
    EXPECT_EQ(page->activationLabel()->labelText(), c.chinese);
  }
}

TEST_F(AboutPageTest, LanguageButtonsSetTheChoiceAndRedrawEverything) {
  // The application starts in English, so Chinese is chosen first; clicking English straight away
  // could pass without changing anything.
  click(page->chineseButton());
  EXPECT_EQ(the<LocaleSetting>().languageCode(), "zh");
  EXPECT_EQ(the<LocaleSetting>().countryCode(), "CN");
  EXPECT_EQ(page->chineseButton()->labelText(), "中文");
  EXPECT_EQ(page->renameButton()->labelText(), "通道重命名");
  click(page->englishButton());
  EXPECT_EQ(the<LocaleSetting>().languageCode(), "en");
  EXPECT_EQ(the<LocaleSetting>().countryCode(), "US");
  EXPECT_EQ(page->englishButton()->labelText(), "ENGLISH");
}

TEST_F(AboutPageTest, DeviceActionsWaitForAnInitialisedProcessor) {
  // Renaming is open without a processor. The role button is expected to stay disabled even after
  // initialise(), unlike the password and reset buttons.
  EXPECT_TRUE(page->renameButton()->isEnabled());
  EXPECT_FALSE(page->roleButton()->isEnabled());
  EXPECT_FALSE(page->passwordButton()->isEnabled());
  EXPECT_FALSE(page->resetButton()->isEnabled());
  // Clicks on the disabled buttons must not open a dialog.
  click(page->passwordButton());
  click(page->resetButton());
  EXPECT_EQ(overlay().dialogCount(), 0);

  initialise();
  EXPECT_TRUE(page->passwordButton()->isEnabled());
  EXPECT_TRUE(page->resetButton()->isEnabled());
  EXPECT_FALSE(page->roleButton()->isEnabled());
  // Losing the connection has to disable the button again, not just leave it as initialise() set
  // it.
  the<Device>().disconnect();
  EXPECT_FALSE(page->passwordButton()->isEnabled());
}

TEST_F(AboutPageTest, ButtonsThatNeedAConnectionSaySo) {
  EXPECT_EQ(page->passwordButton()->toolTip(), "Connect to an amplifier first");
  EXPECT_EQ(page->resetButton()->toolTip(), "Connect to an amplifier first");
  EXPECT_EQ(page->renameButton()->toolTip(), "");
  chooseLanguage("zh");
  EXPECT_EQ(page->passwordButton()->toolTip(), "请先连接设备");
  EXPECT_EQ(page->resetButton()->toolTip(), "请先连接设备");
  // Once the buttons are usable the hint disappears entirely, also while Chinese is selected.
  initialise();
  EXPECT_EQ(page->passwordButton()->toolTip(), "");
  EXPECT_EQ(page->resetButton()->toolTip(), "");
}

TEST_F(AboutPageTest, ReserveSwitchesNeedANameAndSendTheirState) {
  // initialise() is not called here: a switch is enabled by having a name. The empty name at index
  // 1 falls back to a label numbered from one, hence "RESERVE 2", and leaves that switch disabled.
  the<DataCenter>().reserveButtons = {"LOUDNESS", "", "BASS+"};
  the<Device>().notify();
  struct Case {
    int index;
    const char* label;
    bool enabled;
  };
  const Case cases[] = {{0, "LOUDNESS", true}, {1, "RESERVE 2", false}, {2, "BASS+", true}};
  for (const Case& c : cases) {
    CheckButton* button = page->reserveButton(c.index);
    EXPECT_EQ(button->labelText(), c.label);
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_EQ(accessibleName(button), c.label);
  }
  chooseLanguage("zh");
  EXPECT_EQ(page->reserveButton(1)->labelText(), "预留2");

  click(page->reserveButton(1));
  EXPECT_TRUE(transport.frames.empty());
  click(page->reserveButton(2));
  EXPECT_TRUE(the<Device>().reserveButtonChecked(2));
  EXPECT_TRUE(page->reserveButton(2)->isChecked());
  click(page->reserveButton(2));
  EXPECT_FALSE(page->reserveButton(2)->isChecked());
  // One frame per click, on and then off, and none from the disabled switch. Index 2 counts from
  // zero, so it belongs to Reserve3Message.
  EXPECT_EQ(sentHex(),
            (std::vector{frameHex(Reserve3Message(true)), frameHex(Reserve3Message(false))}));
}

TEST_F(AboutPageTest, FactoryResetRestoresDefaultsAndWaitsDismissiblyForTheDump) {
  initialise();
  DataCenter& data = the<DataCenter>();
  // Both the working copy and a stored mode are moved off their defaults, so the comparisons with
  // ModeModel() below can tell that the reset reached each of them.
  data.activeMode.delays[0] = 500;
  data.modes[3].delays[5] = 250;
  // Created after initialise(), so that the notifications of the start-up are not counted.
  NotificationCounter redraws(the<Device>());

  click(page->resetButton());
  // The working copy differs from its stored mode: first the question about what it loses.
  auto* unwritten = top<QuestionDialog>();
  ASSERT_NE(unwritten, nullptr);
  EXPECT_EQ(unwritten->objectName(), "UnwrittenReplaceQuestion");
  click(unwritten->okButton());
  auto* confirmation = top<ResetDialog>();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->size(), QSize(300, 100));
  EXPECT_EQ(confirmation->titleLabel()->text(), "Restore to factory configuration?");
  EXPECT_LT(confirmation->cancelButton()->x(), confirmation->okButton()->x());
  EXPECT_EQ(accessibleName(confirmation->okButton()), "OK");

  click(confirmation->okButton());
  EXPECT_TRUE(transport.frames.empty()) << "the reset waits until its backup is written";
  // Confirming only queues the work; running the scheduler lets the backup finish, and the reset
  // frame follows it.
  scheduler.runAll();
  EXPECT_EQ(sentHex(), std::vector{frameHex(ResetMessage())});
  EXPECT_EQ(data.activeMode, ModeModel());
  EXPECT_EQ(data.modes[3], ModeModel());
  EXPECT_GE(redraws.count, 1);
  auto* init = top<InitDialog>();
  ASSERT_NE(init, nullptr);
  // The question and the confirmation have closed, leaving the waiting dialog alone; a click
  // outside is enough to dismiss it.
  EXPECT_EQ(overlay().dialogCount(), 1);
  clickOutside();
  EXPECT_EQ(overlay().dialogCount(), 0);
}

TEST_F(AboutPageTest, CancelledResetDoesNothing) {
  initialise();
  the<DataCenter>().activeMode.delays[0] = 500;
  click(page->resetButton());
  ASSERT_NE(top<QuestionDialog>(), nullptr) << "the working copy is not written";
  click(top<QuestionDialog>()->okButton());
  // Switching while the confirmation is open checks that an open dialog is translated in place.
  chooseLanguage("zh");
  auto* confirmation = top<ResetDialog>();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->titleLabel()->text(), "确定还原为出厂配置？");
  EXPECT_EQ(confirmation->cancelButton()->labelText(), "取消");
  click(confirmation->cancelButton());
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(the<DataCenter>().activeMode.delays[0], 500);
}

// Opens the password dialog for each test. initialise() must precede the click, because the
// password button is disabled until then.
class ChangePasswordTest : public AboutPageTest {
 protected:
  void SetUp() override {
    AboutPageTest::SetUp();
    initialise();
    click(page->passwordButton());
    dialog = top<ChangePasswordDialog>();
    ASSERT_NE(dialog, nullptr);
  }

  // Types into both fields without emptying them, so a caller that uses the dialog twice clears
  // them first. Each click moves the focus to the field about to be typed into.
  void enter(const QString& password, const QString& confirmation) {
    click(dialog->passwordField());
    typeText(dialog->passwordField(), password);
    click(dialog->confirmationField());
    typeText(dialog->confirmationField(), confirmation);
  }

  ChangePasswordDialog* dialog = nullptr;
};

TEST_F(ChangePasswordTest, OpensWithTheFirstFieldFocused) {
  EXPECT_EQ(dialog->size(), QSize(300, 200));
  EXPECT_EQ(dialog->titleLabel()->text(), "Changing Password");
  EXPECT_TRUE(dialog->passwordField()->hasFocus());
  EXPECT_EQ(accessibleName(dialog->passwordField()), "Enter new password");
  EXPECT_EQ(accessibleName(dialog->confirmationField()), "Confirm new password");
  EXPECT_EQ(dialog->passwordField()->echoMode(), QLineEdit::Password);
}

TEST_F(ChangePasswordTest, AgreeingDigitsAreSentAsANumber) {
  enter("012345", "012345");
  EXPECT_TRUE(transport.frames.empty());
  click(dialog->okButton());
  // The password is sent as a number, so the leading zero drops out. Keep it out of the literal
  // too: 012345 in C++ is octal and means 5349.
  EXPECT_EQ(sentHex(), std::vector{frameHex(PasswordMessage(12345))});
  EXPECT_EQ(overlay().dialogCount(), 0);
}

// Only the digit beyond the sixth is dropped, not the whole entry, and a shorter entry stays as
// typed.
TEST_F(ChangePasswordTest, SeventhDigitIsRefused) {
  enter("1234567", "12345");
  EXPECT_EQ(dialog->passwordField()->text(), "123456");
  EXPECT_EQ(dialog->confirmationField()->text(), "12345");
}

TEST_F(ChangePasswordTest, MismatchShowsTheNoticeAndKeepsTheDialog) {
  struct Case {
    const char* password;
    const char* confirmation;
  };
  // A difference in the last digit, then each field empty in turn. Both fields empty is no
  // mismatch and has its own test.
  const Case cases[] = {{"123456", "123457"}, {"123", ""}, {"", "9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    dialog->passwordField()->clear();
    dialog->confirmationField()->clear();
    enter(c.password, c.confirmation);
    click(dialog->okButton());
    EXPECT_EQ(overlay().toast()->text(), "Please confirm that the passwords are the same!");
    EXPECT_TRUE(overlay().toast()->isShowing());
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_EQ(top<ChangePasswordDialog>(), dialog);
  }
  chooseLanguage("zh");
  // The last case left an empty password against "9", so this click fails again and shows the
  // notice in the new language.
  click(dialog->okButton());
  EXPECT_EQ(overlay().toast()->text(), "请确认密码是一致的！");
}

// Two empty fields raise no notice, although they agree. Neither Return nor the keypad's Enter
// submits matching passwords; that takes a click on OK.
TEST_F(ChangePasswordTest, EmptyFieldsAndEnterDoNothing) {
  click(dialog->okButton());
  EXPECT_FALSE(overlay().toast()->isShowing());
  enter("4321", "4321");
  QTest::keyClick(dialog->confirmationField(), Qt::Key_Return);
  QTest::keyClick(dialog->passwordField(), Qt::Key_Enter);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(top<ChangePasswordDialog>(), dialog);
}

// Opens the rename dialog without initialise(), since the rename button works with no processor.
class RenameTest : public AboutPageTest {
 protected:
  void SetUp() override {
    AboutPageTest::SetUp();
    click(page->renameButton());
    dialog = top<RenameDialog>();
    ASSERT_NE(dialog, nullptr);
  }

  RenameDialog* dialog = nullptr;
};

TEST_F(RenameTest, FieldsLimitNamesToTenBytesOfUtf8) {
  EXPECT_EQ(dialog->size(), QSize(650, 360));
  struct Case {
    QString typed;
    QString kept;
  };
  // A character that does not fit is refused whole, never cut: "Sub" and two Chinese characters
  // take 3 + 6 = 9 bytes, and the tenth byte stays unused.
  const Case cases[] = {
      {"ABCDEFGHIJK", "ABCDEFGHIJ"},
      {"前门左侧喇叭", "前门左"},  // three bytes each: a fourth character would make 12
      {"Sub前门左", "Sub前门"},
  };
  for (const Case& c : cases) {
    NameField* field = dialog->inputField(0);
    click(field);
    field->clear();
    typeText(field, c.typed);
    EXPECT_EQ(field->text(), c.kept);
  }
}

TEST_F(RenameTest, EnterStoresAndSendsTheName) {
  NameField* field = dialog->outputField(5);
  click(field);
  // With its spaces the text is exactly ten bytes, so the field accepts it in full and the
  // trimming happens on Return.
  typeText(field, "  Tweeter ");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(the<Device>().customOutputName(5), "Tweeter");
  EXPECT_EQ(field->text(), "Tweeter");
  EXPECT_EQ(sentHex(), std::vector{frameHex(RenameMessage(1, 5))});
  // The accessible name follows the channel, not the name just stored: index 5 is the right side
  // of the third pair.
  EXPECT_EQ(accessibleName(field), "Output Channel 3R");
}

TEST_F(RenameTest, LeavingAFieldDropsAnUnconfirmedEdit) {
  the<Device>().setInputName(2, "Door");
  // Drops what storing the name has sent, so the last check sees only frames caused by the
  // abandoned edit.
  transport.frames.clear();
  NameField* field = dialog->inputField(2);
  EXPECT_EQ(field->text(), "Door");
  click(field);
  typeText(field, "XX");
  // Moving the focus to another field, without Return, is what discards the edit.
  click(dialog->inputField(3));
  EXPECT_EQ(field->text(), "Door");
  EXPECT_EQ(the<Device>().customInputName(2), "Door");
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(RenameTest, BlankNameIsRefusedVisibly) {
  the<Device>().setInputName(1, "Door");
  transport.frames.clear();
  struct Case {
    const char* language;
    const char* notice;
  };
  const Case cases[] = {{"en", "A name cannot be blank"}, {"zh", "名称不能为空"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    chooseLanguage(c.language);
    NameField* field = dialog->inputField(1);
    click(field);
    field->clear();
    // Three spaces trim to nothing, so Return must refuse them. The focus stays in the field, so a
    // new name can be typed straight away.
    typeText(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "Door") << "the field shows the stored name again at once";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(overlay().toast()->isShowing());
    EXPECT_EQ(overlay().toast()->text(), c.notice);
    EXPECT_EQ(the<Device>().customInputName(1), "Door");
    EXPECT_TRUE(transport.frames.empty());
  }
}

}  // namespace
}  // namespace orlivo::testkit
