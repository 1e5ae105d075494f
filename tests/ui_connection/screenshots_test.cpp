// Pictures of the connection dialogs and the settings page in both languages, for looking at.
// They go to $ORLIVO_SCREENSHOT_DIR when it is set (scripts/screenshots sets it), otherwise to a
// temporary folder that is removed afterwards. Each picture is checked for what it must show:
// every named widget is visible and something is drawn where it sits in the written file.
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <set>

#include "app/device/device.h"
#include "app/model/import_transfer.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/ui/about/about_page.h"
#include "app/ui/about/change_password_dialog.h"
#include "app/ui/about/rename_dialog.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/my_home_page.h"
#include "app/ui/theme.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testkit {
namespace {

// The parameter is the language code, so each test here runs once per language and takes its own
// set of pictures.
class ScreenshotsTest : public ConnectionUiTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // An empty variable counts the same as one that is not set: both lead to the temporary folder.
    QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
    folder = dir.isEmpty() ? temporary.path() : dir;
    chooseLanguage(GetParam());
    start();
  }

  // Saves the whole window and checks the picture: the window's size, and each of `shown`
  // visible with more than one colour drawn where it sits.
  void shoot(const QString& name, std::initializer_list<QWidget*> shown) {
    QCoreApplication::processEvents();  // pending layouts, as a user would see them
    // The language ends the file name, as in device_list_empty_zh.png, so the runs in the two
    // languages do not overwrite each other's pictures.
    QString path = folder + "/" + name + "_" + GetParam() + ".png";
    // A failed assertion leaves shoot() only; the calling test goes on with its next statement.
    ASSERT_TRUE(saveWidgetPng(app.get(), path)) << path.toStdString();
    // Read back from disk, so the checks apply to the file a person will look at and not to the
    // widgets in memory.
    QImage written(path);
    ASSERT_EQ(written.size() / written.devicePixelRatio(), app->size());
    // Pixels of the picture per unit of the window: a picture 2560 wide of a window 1280 wide
    // gives 2.
    double scale = written.width() / static_cast<double>(app->width());
    for (QWidget* widget : shown) {
      ASSERT_NE(widget, nullptr);
      SCOPED_TRACE(widget->objectName().toStdString());
      EXPECT_TRUE(widget->isVisible());
      // Moves the widget's rectangle into window coordinates, which are those of the picture
      // before scaling.
      QRect area(widget->mapTo(app.get(), QPoint(0, 0)), widget->size());
      EXPECT_GT(coloursIn(written, area, scale), 1u) << "nothing drawn where it should show";
    }
  }

  // Counts the distinct colours in `area`, given in window coordinates. At a scale of 2, an area
  // at (10, 20) of 30 by 40 becomes the pixels from (20, 40), 60 by 80. A blank area gives 1, and
  // one that lies wholly outside the picture gives 0, so both fail the check in shoot().
  static std::size_t coloursIn(const QImage& image, const QRect& area, double scale) {
    std::set<QRgb> colours;
    QRect pixels(QPoint(int(area.left() * scale), int(area.top() * scale)),
                 QSize(int(area.width() * scale), int(area.height() * scale)));
    // Clipped so that a widget reaching over the window's edge does not make the loops read pixels
    // the image does not have.
    pixels &= image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) {
        colours.insert(image.pixel(x, y));
      }
    }
    return colours.size();
  }

  // Writes fixed values straight into the stores, without any messages, so the pictures show the
  // same processor on every run.
  void describeProcessor() {
    DeviceState& state = the<DeviceState>();
    state.model = "OV-DSP16";
    state.firmware = "SIM-1.0.0";
    state.activationTime = LocalDateTime{2022, 4, 26, 9, 30, 0};
    // The names and the flags belong together by position: only the first entry has a name and is
    // switched on.
    the<DataCenter>().reserveButtons = {"LOUDNESS", "", ""};
    the<DataCenter>().reserveFlags = {true, false, false};
  }

  // Gives a list of two rows, the first with a name and the second without one. The result is null
  // when no device list is on top, so callers assert it before use.
  DeviceDialog* openDeviceList() {
    click(app->findChild<ConnectionControl*>()->connectButton());
    advertise("DSP Simulator", "5E:D5:00:00:00:01");
    advertise("", "7C:10:2A:33:01:9F");
    return top<DeviceDialog>();
  }

  // The stores are filled before the device connects and initialises, and the page is turned to
  // last. The cast gives null if the page is of another type, which the caller checks.
  AboutPage* settingsPage() {
    describeProcessor();
    the<Device>().connect();
    the<Device>().init();
    app->homePage()->setCurrentPage(MyHomePage::kAbout);
    return qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  }

  // Deletes its folder when it is destroyed, so it has to be a member: a local variable in SetUp()
  // would take the folder away before the first picture is saved.
  QTemporaryDir temporary;
  QString folder;
};

TEST_P(ScreenshotsTest, DeviceListWhileScanning) {
  DeviceDialog* list = openDeviceList();
  ASSERT_NE(list, nullptr);
  // The scheduler has not been advanced, so the scan is still running and its label shows together
  // with the rows.
  shoot("device_list_scanning", {list, list->statusLabel(), list->row(0), list->row(1)});
}

TEST_P(ScreenshotsTest, DeviceListWithNothingFound) {
  click(app->findChild<ConnectionControl*>()->connectButton());
  auto* list = top<DeviceDialog>();
  ASSERT_NE(list, nullptr);
  // Runs the scan window out with no device advertised, which is what changes the label from
  // scanning to nothing found.
  scheduler.advance(DeviceDialog::kScanWindowMs);
  shoot("device_list_empty", {list, list->statusLabel()});
}

TEST_P(ScreenshotsTest, DeviceListAskingToPairFirst) {
  click(app->findChild<ConnectionControl*>()->connectButton());
  auto* list = top<DeviceDialog>();
  ASSERT_NE(list, nullptr);
  // Set on the dialog itself, so this picture needs no prepared answer from the plugin.
  list->setPairingRequired(true);
  shoot("device_list_pair_first", {list, list->statusLabel(), list->settingsButton()});
}

TEST_P(ScreenshotsTest, DeviceListOfPairedAmplifiers) {
  click(app->findChild<ConnectionControl*>()->connectButton());
  auto* list = top<DeviceDialog>();
  ASSERT_NE(list, nullptr);
  list->setPairingRequired(true);
  plugin.send({{"type", "ScanResult"},
               {"name", "OV-DSP16"},
               {"deviceId", "C0:FF:EE:00:00:01"},
               {"paired", true}});
  // Ends the scan window, so the picture shows the list after the scan rather than during it.
  scheduler.advance(DeviceDialog::kScanWindowMs);
  shoot("device_list_paired", {list, list->row(0)});
}

TEST_P(ScreenshotsTest, DeviceListWhileConnecting) {
  DeviceDialog* list = openDeviceList();
  ASSERT_NE(list, nullptr);
  click(list->row(0));
  // Makes sure the tap has taken effect; otherwise a picture of two ready rows would be saved
  // under the name for connecting.
  ASSERT_EQ(list->row(0)->state(), DeviceRow::State::kConnecting);
  shoot("device_list_connecting", {list, list->row(0), list->row(1)});
}

TEST_P(ScreenshotsTest, DeviceListWithPasswordField) {
  DeviceDialog* list = openDeviceList();
  ASSERT_NE(list, nullptr);
  click(list->row(0));
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  // Three digits on purpose: a sixth would send the password and hide the field before the picture
  // is taken.
  typeText(list->passwordField(), "123");
  shoot("device_list", {list, list->passwordField(), list->row(0)});
}

TEST_P(ScreenshotsTest, DeviceListAfterAWrongPassword) {
  DeviceDialog* list = openDeviceList();
  ASSERT_NE(list, nullptr);
  click(list->row(0));
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  typeText(list->passwordField(), "654321");
  // Two of the guard's ten seconds pass before the refusal, so the dimmed rows count down from 8.
  // The wait for the notice below takes real time and does not move the scheduler, so the number
  // stays as it is.
  scheduler.advance(2 * DeviceDialog::kCountdownStepMs);
  the<BroadcastReceiver>().publish(topics::kAuthenticate, AuthVerdict::kWrongPassword);
  ASSERT_TRUE(list->row(0)->dimmed());
  // The notice fades in on Qt's animation clock; the picture shows it once it is in.
  QTest::qWait(theme::kToastFadeMs + 50);
  shoot("device_list_wrong_password", {list, list->row(0), list->row(1), overlay().toast()});
}

TEST_P(ScreenshotsTest, InitialisationDialog) {
  describeProcessor();
  the<Device>().connect();
  // Here the app opens the dialog itself in answer to the message, so the picture takes whatever
  // is on top of the overlay. If nothing opened, that is null and shoot() fails on it.
  the<BroadcastReceiver>().publish(topics::kInitStarted, InitKind::kAfterConnection);
  // 420 of 1000 bytes, which leaves the bar at 42 percent.
  the<Device>().onDumpBytesReceived(1000, 420);
  shoot("init_dialog", {overlay().topDialog()});
}

TEST_P(ScreenshotsTest, ImportDialogPartWayThrough) {
  describeProcessor();
  the<Device>().connect();
  the<Device>().init();
  auto* dialog = ImportDialog::open(overlay(), the<ImportTransfer>(), log);
  // Three of the seven acknowledgements put the bar at about 43 percent. All seven would close the
  // dialog before the picture.
  for (int ack = 0; ack < 3; ++ack) {
    the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged);
  }
  ASSERT_GT(dialog->progressBar()->value(), 0);
  shoot("import_dialog", {dialog, dialog->titleLabel(), dialog->progressBar()});
}

TEST_P(ScreenshotsTest, SettingsPageAndItsDialogs) {
  AboutPage* page = settingsPage();
  ASSERT_NE(page, nullptr);
  shoot("settings",
        {page->modelLabel(), page->activationLabel(), page->resetButton(), page->reserveButton(0)});

  click(page->renameButton());
  the<Device>().setOutputName(0, "Tweeter");
  shoot("rename_dialog", {top<RenameDialog>()});
  // Each dialog is closed before the next button is clicked, because an open one lies over the
  // page and would also be in the next picture.
  overlay().close(overlay().topDialog());

  click(page->passwordButton());
  auto* password = top<ChangePasswordDialog>();
  ASSERT_NE(password, nullptr);
  // Only the first field is filled, so the picture shows typed characters next to an empty
  // confirmation.
  typeText(password->passwordField(), "1234");
  shoot("password_dialog",
        {password, password->passwordField(), password->confirmationField(), password->okButton()});
  overlay().close(overlay().topDialog());

  click(page->resetButton());
  auto* reset = top<ResetDialog>();
  ASSERT_NE(reset, nullptr);
  // The buttons are only pictured and never clicked, so nothing is reset.
  shoot("reset_dialog", {reset, reset->cancelButton(), reset->okButton()});
}

TEST_P(ScreenshotsTest, SettingsPageBeforeAConnection) {
  app->homePage()->setCurrentPage(MyHomePage::kAbout);
  auto* page = qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  ASSERT_NE(page, nullptr);
  // Confirms that the page really is in its disconnected state, which is the whole point of this
  // picture.
  ASSERT_FALSE(page->passwordButton()->isEnabled());
  shoot("settings_disconnected", {page->passwordButton(), page->resetButton()});
}

// These values reach chooseLanguage() and the file names unchanged, so another language is added
// here, provided chooseLanguage() knows its code.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreenshotsTest, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace orlivo::testkit
