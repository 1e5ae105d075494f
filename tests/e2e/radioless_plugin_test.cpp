// The plug-in as a build without a Bluetooth LE stack for its system makes it: no radio, the
// reason given for every request, and the virtual amplifier served as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "tests/e2e/plugin_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using RadiolessPluginTest = BluetoothlePluginTest;

TEST_F(RadiolessPluginTest, HasNoRadioAndSaysWhyAScanFindsNothing) {
  registerPlugin({});
  EXPECT_EQ(askAvailable(), false);
  EXPECT_EQ(askSupported(), false) << "no adapter can ever appear, so the user is told so";
  EXPECT_EQ(askPairingRequired(), false) << "nothing to pair with";
  std::vector<std::string> names;
  the<BluetoothLECommunicator>().startScan([&](const ScanResult& r) { names.push_back(r.name); });
  scheduler.runAll();
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(log.capturedContains("Bluetooth LE is not available on this system"));
}

TEST_F(RadiolessPluginTest, ServesTheVirtualAmplifierAllTheSame) {
  registerPlugin({"--simulator"});
  EXPECT_EQ(askAvailable(), true);
  the<Device>();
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
}

}  // namespace
}  // namespace orlivo
