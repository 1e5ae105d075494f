#include "plugins/bluetoothle/bluetoothle_plugin.h"

#include <gtest/gtest.h>

#include <QBluetoothLocalDevice>
#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/platform/channel_messenger.h"
#include "app/store/broadcast_receiver.h"
#include "tests/support/core_fixture.h"

namespace orlivo {
namespace {

// What the host hands the plug-in, with the test's channels and manual scheduler.
class TestRegistrar : public PluginRegistrar {
 public:
  TestRegistrar(ChannelMessenger& messenger, Scheduler& scheduler, std::vector<std::string> args)
      : _messenger(messenger), _scheduler(scheduler), _arguments(std::move(args)) {}
  ChannelMessenger& messenger() override { return _messenger; }
  Scheduler& scheduler() override { return _scheduler; }
  const std::vector<std::string>& arguments() const override { return _arguments; }
  void keepAlive(std::shared_ptr<void> object) override { kept.push_back(std::move(object)); }

  std::vector<std::shared_ptr<void>> kept;

 private:
  ChannelMessenger& _messenger;
  Scheduler& _scheduler;
  std::vector<std::string> _arguments;
};

class BluetoothlePluginTest : public testkit::CoreTest {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "bluetoothle_plugin_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
      static QCoreApplication app(argc, argv);
    }
  }

  void registerPlugin(std::vector<std::string> args) {
    qunsetenv("ORLIVO_SIMULATOR");
    registrar = std::make_unique<TestRegistrar>(context.get<ChannelMessenger>(), scheduler,
                                                std::move(args));
    BluetoothlePluginRegisterWithRegistrar(registrar.get());
  }

  std::optional<bool> askAvailable() {
    std::optional<bool> answer;
    BluetoothLE::instance().isAvailable([&](bool a) { answer = a; });
    scheduler.runAll();
    return answer;
  }

  void TearDown() override {
    if (registrar) {
      registrar->kept.clear();  // the plug-in goes before the channels it serves
    }
  }

  std::unique_ptr<TestRegistrar> registrar;
};

TEST_F(BluetoothlePluginTest, StartsCleanlyAndReportsTheAdapter) {
  registerPlugin({});
  ASSERT_EQ(registrar->kept.size(), 1u);
  std::optional<bool> available = askAvailable();
  ASSERT_TRUE(available.has_value());
  if (QBluetoothLocalDevice::allDevices().isEmpty()) {
    EXPECT_FALSE(*available);
  }
  // Without the simulator nothing is advertised here, and a scan request is still answered.
  std::vector<std::string> names;
  BluetoothLECommunicator::instance().startScan(
      [&](const ScanResult& r) { names.push_back(r.name); });
  scheduler.runAll();
  EXPECT_TRUE(log.capturedContains("startScan"));
  for (const std::string& n : names) {
    EXPECT_NE(n, "DSP Simulator");
  }
}

TEST_F(BluetoothlePluginTest, SimulatorIsListedAndAnswersThroughTheChannels) {
  registerPlugin({"--simulator", "--simulator-protocol", "1"});
  EXPECT_EQ(askAvailable(), true);
  Device::instance();
  std::vector<int> verdicts;
  BroadcastReceiver::instance().subscribe(topics::kAuthenticate,
                                          [&](int v) { verdicts.push_back(v); });
  std::vector<ScanResult> seen;
  BluetoothLECommunicator& link = BluetoothLECommunicator::instance();
  link.startScan([&](const ScanResult& r) { seen.push_back(r); });
  scheduler.runAll();
  link.stopListen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().name, "DSP Simulator");
  link.connect(seen.back().deviceId);
  scheduler.runAll();
  EXPECT_TRUE(Device::instance().connected());
  EXPECT_EQ(verdicts, std::vector<int>{0});  // the simulated processor asks for its password
}

}  // namespace
}  // namespace orlivo
