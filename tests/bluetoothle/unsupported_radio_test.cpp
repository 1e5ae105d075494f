// The radio of a build without a Bluetooth LE stack: never available, and every request of the
// method channel fails with the reason the application shows.
#include "plugins/bluetoothle/unsupported_radio.h"

#include <gtest/gtest.h>

namespace orlivo {
namespace {

TEST(UnsupportedRadio, IsNeverAvailableAndRefusesEveryRequestWithTheReason) {
  UnsupportedRadio radio;
  EXPECT_FALSE(radio.isAvailable());
  for (const char* method : {"startScan", "stopScan", "connect", "disconnect", "discoverServices",
                             "setNotifiable", "writeValue"}) {
    const MethodResult result = radio.handle(method, ChannelValue(ChannelMap{}));
    EXPECT_FALSE(result.ok) << method;
    EXPECT_EQ(result.error, "Bluetooth LE is not available on this system") << method;
  }
}

}  // namespace
}  // namespace orlivo
