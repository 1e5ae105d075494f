// Pictures of the connection dialogs and the settings page in both languages, for looking at.
// They go to $ORLIVO_SCREENSHOT_DIR when it is set (scripts/screenshots sets it), otherwise to a
// temporary folder that is removed afterwards.
#include <QTemporaryDir>

#include "app/device/device.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/ui/about/about_page.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/password_field.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/my_home_page.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testing {
namespace {

class ScreenshotsTest : public ConnectionUiTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
    folder = dir.isEmpty() ? temporary.path() : dir;
    chooseLanguage(GetParam());
    start();
  }

  // Saves the whole window and checks that a picture of the window's size was written.
  void shoot(const QString& name) {
    QCoreApplication::processEvents();  // pending layouts, as a user would see them
    QString path = folder + "/" + name + "_" + GetParam() + ".png";
    ASSERT_TRUE(saveWidgetPng(app.get(), path)) << path.toStdString();
    QImage written(path);
    EXPECT_EQ(written.size() / written.devicePixelRatio(), app->size());
  }

  void describeProcessor() {
    DeviceState& state = DeviceState::instance();
    state.model = "OV-DSP16";
    state.firmware = "SIM-1.0.0";
    state.activationTime = LocalDateTime{2022, 4, 26, 9, 30, 0};
    DataCenter::instance().reserveButtons = {"LOUDNESS", "", ""};
    DataCenter::instance().reserveFlags = {true, false, false};
  }

  QTemporaryDir temporary;
  QString folder;
};

TEST_P(ScreenshotsTest, DeviceListWithPasswordField) {
  click(app->findChild<ConnectionControl*>()->connectButton());
  advertise("DSP Simulator", "5E:D5:00:00:00:01");
  advertise("", "7C:10:2A:33:01:9F");
  auto* list = top<DeviceDialog>();
  ASSERT_NE(list, nullptr);
  click(list->row(0));
  BroadcastReceiver::instance().publish(topics::kAuthenticate, AuthVerdict::kPasswordNeeded);
  typeText(list->passwordField(), "123");
  shoot("device_list");
}

TEST_P(ScreenshotsTest, InitialisationDialog) {
  describeProcessor();
  Device::instance().connect();
  BroadcastReceiver::instance().publish(topics::kInitStarted, InitKind::kAfterConnection);
  Device::instance().setInitProgress(1000, 420);
  shoot("init_dialog");
}

TEST_P(ScreenshotsTest, SettingsPage) {
  describeProcessor();
  Device::instance().connect();
  Device::instance().init();
  app->homePage()->setCurrentPage(MyHomePage::kAbout);
  shoot("settings");
  auto* page = qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  click(page->renameButton());
  Device::instance().setOutputName(0, "Tweeter");
  shoot("rename_dialog");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreenshotsTest, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace orlivo::testing
