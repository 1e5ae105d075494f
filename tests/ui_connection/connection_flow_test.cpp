// The whole connection clicked through against the virtual processor behind the simulated radio,
// with the test's scheduler driving every delay of the radio, the link and the dialogs.
#include <QProgressBar>

#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/platform/channel_messenger.h"
#include "app/store/data_center.h"
#include "app/ui/about/about_page.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/my_home_page.h"
#include "app/ui/toast.h"
#include "simulator/simulated_ble_backend.h"
#include "simulator/virtual_processor.h"
#include "tests/support/the.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo::testkit {
namespace {

// Replaces the scripted plug-in of the base fixture with a simulated radio and a virtual
// processor, so requests and frames get real replies. Everything runs on the test's scheduler, and
// no real time has to pass.
class ConnectionFlowTest : public ConnectionUiTest {
 protected:
  ConnectionFlowTest() : backend(scheduler, processor, nullptr) {
    // Plants a recognisable delay in both the stored mode and the active one; the first test looks
    // for 123 in the application's data after the dump.
    processor.memory().modes[0].delays[3] = 123;
    processor.memory().activeMode.delays[3] = 123;
  }

  // The window goes before the radio it talks to.
  ~ConnectionFlowTest() override { app.reset(); }

  void SetUp() override {
    start();
    // Has to follow start(), which attaches the recording transport last. Serving the messenger
    // and attaching the communicator afterwards sends the frames to the simulated radio; in the
    // reverse order they would end in the recorder.
    backend.serve(context.get<ChannelMessenger>());
    the<BluetoothLECommunicator>().attachTo(the<CurrentTransport>());
  }

  ClickButton* connectButton() const {
    return app->findChild<ConnectionControl*>()->connectButton();
  }

  // CONNECT, wait for the advertisement, tap the simulator, let the link come up.
  DeviceDialog* tapSimulator() {
    click(connectButton());
    auto* list = top<DeviceDialog>();
    // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void, and
    // this one returns the dialog.
    EXPECT_NE(list, nullptr);
    scheduler.advance(SimulatedBleBackend::kAdvertiseDelayMs);
    EXPECT_EQ(list->results().size(), 1u);
    DeviceRow* row = list->row(0);
    EXPECT_NE(row, nullptr);
    EXPECT_EQ(row->shownName(), "DSP Simulator");
    click(row);
    scheduler.advance(2000);
    return list;
  }

  // Declared before the backend, which refers to it, and therefore destroyed after it.
  VirtualProcessor processor;
  SimulatedBleBackend backend;
};

TEST_F(ConnectionFlowTest, ConnectPasswordAndDumpFillThePages) {
  DeviceDialog* list = tapSimulator();
  EXPECT_TRUE(the<Device>().connected());
  ASSERT_TRUE(list->passwordShown());
  // A link alone is not enough: until the password is accepted the device counts as connected but
  // not initialised.
  EXPECT_FALSE(the<Device>().initialized());

  // Nothing is clicked to confirm; typing the six digits is enough to submit them.
  typeText(list->passwordField(), "123456");
  scheduler.advance(300);
  // Accepted: the list is gone and the initialisation dialog follows the dump.
  auto* init = top<InitDialog>();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(overlay().dialogCount(), 1);
  // Stops in the middle of the dump, where progress lies strictly between 0 and 1. The bar shows
  // the rounded share of its maximum: with a maximum of 100, a progress of 0.256 would give 26.
  scheduler.advance(200);
  double partway = the<Device>().initProgress();
  EXPECT_GT(partway, 0.0);
  EXPECT_LT(partway, 1.0);
  EXPECT_EQ(init->progressBar()->value(), qRound(partway * init->progressBar()->maximum()));

  scheduler.runAll();
  EXPECT_EQ(overlay().dialogCount(), 0);
  EXPECT_TRUE(the<Device>().initialized());
  // The planted value has travelled from the processor's memory through the dump into the data
  // store.
  EXPECT_EQ(the<DataCenter>().modes[0].delays[3], 123);
  EXPECT_EQ(connectButton()->labelText(), "DISCONNECT");

  // A page not shown during the dump shows it once the user turns to it.
  app->homePage()->setCurrentPage(MyHomePage::kAbout);
  auto* about = qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  EXPECT_EQ(about->modelLabel()->labelText(), "Model: OV-DSP16");
  EXPECT_EQ(about->firmwareLabel()->labelText(), "Firmware: SIM-1.0.0");
  EXPECT_EQ(about->activationLabel()->labelText(), "Activation Date: 2024-01-18");
  EXPECT_EQ(about->reserveButton(0)->labelText(), "LOUDNESS");
  EXPECT_TRUE(about->reserveButton(0)->isEnabled());
  EXPECT_TRUE(about->resetButton()->isEnabled());

  click(connectButton());
  scheduler.runAll();
  // Both ends are checked, as the model could report a disconnect while the radio still held the
  // link.
  EXPECT_FALSE(the<Device>().connected());
  EXPECT_FALSE(backend.connected());
  EXPECT_EQ(connectButton()->labelText(), "CONNECT");
}

TEST_F(ConnectionFlowTest, WrongPasswordDisconnectsAndTheNextTapAsksAgain) {
  DeviceDialog* list = tapSimulator();
  ASSERT_TRUE(list->passwordShown());
  typeText(list->passwordField(), "000001");
  scheduler.advance(500);
  EXPECT_EQ(overlay().toast()->text(), "The password is incorrect, please re-enter");
  EXPECT_FALSE(the<Device>().connected());
  EXPECT_FALSE(backend.connected());
  // The same dialog stays open after the refusal, so its pointer can be used for the second
  // attempt.
  EXPECT_EQ(top<DeviceDialog>(), list);

  // Lets the dialog's connect guard run out before the row is tapped again.
  scheduler.advance(DeviceDialog::kConnectGuardMs);
  click(list->row(0));
  scheduler.advance(2000);
  ASSERT_TRUE(list->passwordShown());
  typeText(list->passwordField(), "123456");
  // Runs everything to the end, since only the final state matters here.
  scheduler.runAll();
  EXPECT_TRUE(the<Device>().initialized());
  EXPECT_EQ(overlay().dialogCount(), 0);
}

}  // namespace
}  // namespace orlivo::testkit
