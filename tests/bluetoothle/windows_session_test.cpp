// The application's own link, device model and feature models against amplifiers of the stand-in
// of the Windows GATT API, through the Windows backend: the device list, the password, the
// parameter dump, edits and WRITE, an amplifier that goes out of range in the middle of the dump.
// The processor's indications come on the system's thread and are marshalled like the real ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/volume.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/posted_task_queue.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "plugins/bluetoothle/windows/windows_ble_backend.h"
#include "simulator/virtual_processor.h"
#include "tests/bluetoothle/stand_in_harness.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr const char* kMethodChannel = "bluetoothle/method";
constexpr const char* kMessageChannel = "bluetoothle/message";

class WindowsSessionTest : public testkit::CoreTest, public ::testing::WithParamInterface<int> {
 protected:
  WindowsSessionTest() : radio(standIn.deliver) {
    standIn.reset(2, 1, GetParam());
    ChannelMessenger& messenger = context.get<ChannelMessenger>();
    backend = std::make_unique<WindowsBleBackend>(standIn.table(), posted,
                                                  [this, &messenger](const ChannelValue& event) {
                                                    if (std::this_thread::get_id() != appThread) {
                                                      ++eventsOffTheApplicationThread;
                                                    }
                                                    messenger.sendMessage(kMessageChannel, event);
                                                  });
    // The plug-in's part: availability, the backend for the rest, replies from a timer.
    messenger.setMethodCallHandler(
        kMethodChannel,
        [this](const std::string& method, const ChannelValue& arguments, MethodReply reply) {
          MethodResult result = method == "isAvailable"
                                    ? MethodResult::success(backend->isAvailable())
                                    : backend->handle(method, arguments);
          scheduler.after(0, [reply = std::move(reply), result] {
            if (reply) {
              reply(result);
            }
          });
        });
    the<Device>();
    the<BluetoothLECommunicator>();
    the<BroadcastReceiver>().subscribe(topics::kAuthenticate,
                                       [this](int v) { verdicts.push_back(v); });
  }

  ~WindowsSessionTest() override {
    context.get<ChannelMessenger>().setMethodCallHandler(kMethodChannel, nullptr);
  }

  BluetoothLECommunicator& link() { return the<BluetoothLECommunicator>(); }
  VirtualProcessor& processor() { return *standIn.processor(0); }

  // Runs the application thread until nothing is left to do: its timers, the indications the
  // system's thread delivers (at most `most` in all), and what that thread posted.
  void settle(int most = -1) {
    for (;;) {
      scheduler.runAll();
      if (most != 0 && standIn.pendingNotifications() > 0) {
        const int delivered = radio.deliver(most);
        most = most < 0 ? most : most - delivered;
      }
      if (posted.runPending() == 0 && scheduler.pendingCount() == 0 &&
          (most == 0 || standIn.pendingNotifications() == 0)) {
        return;
      }
    }
  }

  std::vector<ScanResult> scan() {
    std::vector<ScanResult> seen;
    link().startScan([&](const ScanResult& r) { seen.push_back(r); });
    settle();
    link().stopListen();
    return seen;
  }

  void connect() {
    link().connect(standIn.deviceId(0));
    settle();
  }

  void logIn(int dumpIndications = -1) {
    the<MessageCenter>().sendMessage(AuthenticateMessage(ProcessorSettings::kDefaultPassword));
    settle(dumpIndications);
  }

  testkit::StandIn standIn;
  testkit::RadioThread radio;
  PostedTaskQueue posted;
  std::unique_ptr<WindowsBleBackend> backend;
  std::thread::id appThread = std::this_thread::get_id();
  int eventsOffTheApplicationThread = 0;
  std::vector<int> verdicts;
};

TEST_P(WindowsSessionTest, ListsPairedAmplifiersThenConnectsThroughThePasswordAndLoadsTheDump) {
  processor().memory().modes[2].eqBands[3][4] = {1, 1200, 1000, 45};
  processor().memory().activeModeIndex = 2;
  processor().memory().outputNames[4] = "SUB";

  std::vector<ScanResult> seen = scan();
  ASSERT_EQ(seen.size(), 2u) << "the two amplifiers, not the headphones";
  EXPECT_EQ(seen[0].name, "DSP 功放");
  EXPECT_EQ(seen[0].deviceId, "C0:FF:EE:00:00:01");
  EXPECT_TRUE(seen[0].paired);
  EXPECT_EQ(seen[0].rssi, 0);

  connect();
  EXPECT_TRUE(the<Device>().connected());
  EXPECT_EQ(verdicts, std::vector<int>{0}) << "password needed";
  logIn();
  EXPECT_EQ(verdicts, (std::vector<int>{0, 1, 1}));
  ASSERT_TRUE(the<Device>().initialized());
  EXPECT_EQ(the<Device>().protocolVersion(), GetParam());
  EXPECT_TRUE(the<DataCenter>().modes == processor().memory().modes);
  EXPECT_EQ(the<DataCenter>().activeModeIndex, 2);
  EXPECT_EQ(the<DataCenter>().outputNames[4], "SUB");
  EXPECT_EQ(eventsOffTheApplicationThread, 0);
}

TEST_P(WindowsSessionTest, EditsAndWriteReachTheProcessor) {
  scan();
  connect();
  logIn();
  ASSERT_TRUE(the<Device>().initialized());
  the<Volume>().setMaster(-7);
  the<Equalizer>().setGain({3}, 4, 6.5);
  settle();
  EXPECT_EQ(processor().memory().activeMode.masterVolume, -7);
  EXPECT_EQ(processor().memory().activeMode.eqBands[3][4].gain, 650);

  the<Effect>().saveTo(3);  // WRITE into mode 3, as the write dialog does it
  the<MessageCenter>().sendMessage(SaveMessage(3));
  settle();
  EXPECT_TRUE(the<DataCenter>().modes == processor().memory().modes);
  EXPECT_EQ(processor().memory().savedModes & (1 << 3), 1 << 3);
  EXPECT_EQ(eventsOffTheApplicationThread, 0);
}

TEST_P(WindowsSessionTest, AnAmplifierGoneInTheMiddleOfTheDumpLeavesTheLinkUsable) {
  const DataCenter untouched;
  scan();
  connect();
  logIn(30);  // part of the dump has arrived
  ASSERT_FALSE(the<Device>().initialized());
  ASSERT_GT(the<Device>().initProgress(), 0.0);
  standIn.setPresent(0, 0);
  settle();
  EXPECT_FALSE(the<Device>().initialized()) << "the rest of the dump is lost";
  EXPECT_TRUE(the<DataCenter>().modes == untouched.modes) << "a partial dump is never applied";

  // The next write finds the amplifier gone: the link goes down and is ready again.
  the<Volume>().setMaster(-5);
  settle();
  EXPECT_FALSE(the<Device>().connected());
  EXPECT_FALSE(link().busy());
  EXPECT_FALSE(link().deviceId().has_value());
  EXPECT_EQ(standIn.openHandles(), 0);

  standIn.setPresent(0, 1);
  connect();
  logIn();
  ASSERT_TRUE(the<Device>().initialized());
  EXPECT_TRUE(the<DataCenter>().modes == processor().memory().modes);
  the<Volume>().setMaster(-11);
  settle();
  EXPECT_EQ(processor().memory().activeMode.masterVolume, -11);
  EXPECT_EQ(eventsOffTheApplicationThread, 0);
}

INSTANTIATE_TEST_SUITE_P(ProtocolVersions, WindowsSessionTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Version" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace orlivo
