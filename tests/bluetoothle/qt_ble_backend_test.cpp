#include "plugins/bluetoothle/qt_ble_backend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "plugins/bluetoothle/plugin_events.h"

namespace orlivo {
namespace {

// Signals of a service object that arrive after its link was given up (the device went away,
// the link was erased) find no link: no crash, no event, and no link made up again.
class QtBleBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_ble_backend_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
      static QCoreApplication app(argc, argv);
    }
  }

  QtBleBackend backend{[this](const ChannelValue& event) { events.push_back(event); }};
  std::vector<ChannelValue> events;
};

TEST_F(QtBleBackendTest, LateServiceSignalsOfAGoneLinkAreIgnored) {
  const std::string gone = "AA:BB:CC:DD:EE:FF";
  backend.onServiceStateChanged(gone, QLowEnergyService::RemoteServiceDiscovered);
  backend.onServiceStateChanged(gone, QLowEnergyService::RemoteServiceDiscovering);
  backend.onServiceError(gone, QLowEnergyService::DescriptorWriteError);
  backend.onDescriptorWritten(gone, PluginEvents::kClientConfigurationUuid,
                              QByteArray::fromHex("0200"));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(backend.hasLink(gone)) << "a late signal re-created the erased link";
}

TEST_F(QtBleBackendTest, RequestsForUnknownDevicesFailWithoutALink) {
  for (const char* method :
       {"connect", "disconnect", "discoverServices", "setNotifiable", "writeValue"}) {
    MethodResult result = backend.handle(method, ChannelMap{{"deviceId", "11:22"}});
    EXPECT_FALSE(result.ok) << method;
    EXPECT_FALSE(backend.hasLink("11:22")) << method;
  }
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace orlivo
