/*
 * Registers the plug-in with and without its simulator option and talks to it through the app's
 * own Bluetooth objects. Requests and callbacks move only when the manual scheduler is run, so
 * each step is followed by runAll before its result is read. The simulator test goes on from the
 * scan to a connection and the first authentication verdict.
 */
#include "plugins/bluetoothle/bluetoothle_plugin.h"

#include <gtest/gtest.h>

#include <QBluetoothLocalDevice>
#include <string>
#include <vector>

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/store/broadcast_receiver.h"
#include "tests/e2e/plugin_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

TEST_F(BluetoothlePluginTest, StartsCleanlyAndReportsTheAdapter) {
  registerPlugin({});
  ASSERT_EQ(registrar->kept.size(), 1u);
  std::optional<bool> available = askAvailable();
  ASSERT_TRUE(available.has_value());
  EXPECT_EQ(askSupported(), true) << "Qt Bluetooth is a stack, with or without an adapter";
  EXPECT_EQ(askPairingRequired(), false) << "Qt Bluetooth scans";
  // With an adapter present either answer is accepted, since it depends on the machine; without
  // one the answer has to be false.
  if (QBluetoothLocalDevice::allDevices().isEmpty()) {
    EXPECT_FALSE(*available);
  }
  // Without the simulator nothing is advertised here, and a scan request is still answered.
  std::vector<std::string> names;
  the<BluetoothLECommunicator>().startScan([&](const ScanResult& r) { names.push_back(r.name); });
  scheduler.runAll();
  EXPECT_TRUE(log.capturedContains("startScan"));
  // An empty list passes; the simulator's name must be missing because its option was not given.
  for (const std::string& n : names) {
    EXPECT_NE(n, "DSP Simulator");
  }
}

TEST_F(BluetoothlePluginTest, SimulatorIsListedAndAnswersThroughTheChannels) {
  registerPlugin({"--simulator", "--simulator-protocol", "1"});
  EXPECT_EQ(askAvailable(), true);
  the<Device>();
  std::vector<int> verdicts;
  the<BroadcastReceiver>().subscribe(topics::kAuthenticate, [&](int v) { verdicts.push_back(v); });
  std::vector<ScanResult> seen;
  BluetoothLECommunicator& link = the<BluetoothLECommunicator>();
  link.startScan([&](const ScanResult& r) { seen.push_back(r); });
  scheduler.runAll();
  link.stopListen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().name, "DSP Simulator");
  link.connect(seen.back().deviceId);
  scheduler.runAll();
  EXPECT_TRUE(the<Device>().connected());
  EXPECT_EQ(verdicts, std::vector<int>{0});  // the simulated processor asks for its password
}

}  // namespace
}  // namespace orlivo
