/*
 * Tests the model that tells the screens whether Bluetooth can be used, running over the real link
 * to a scripted plug-in. checkAvailable sends the query; an answer of false leads to one more
 * query two seconds later, while true ends the checks. Questions about support and pairing refine
 * the result, and listeners hear only of changes that matter. Time moves only through the
 * scheduler, so the waits are exact.
 */
#include "app/device/bluetooth.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/ble/ble_device_link.h"
#include "app/platform/device_link.h"
#include "app/platform/manual_scheduler.h"
#include "tests/ble/fake_ble_plugin.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using testkit::FakeBlePlugin;

// The availability model over the Bluetooth LE link to a plug-in whose "isAvailable" answers
// come from a script.
class BluetoothTest : public testkit::CoreTest {
 protected:
  BluetoothTest()
      : plugin(context.get<ChannelMessenger>()),
        link(context.getOr<DeviceLink, BleDeviceLink>()),
        bluetooth(the<Bluetooth>()) {
    // Installs the next scripted answer just as the query arrives, before the plug-in replies.
    // Once the script is empty, the last answer stays in force.
    plugin.onRequest = [this](const std::string& method, const ChannelValue&) {
      if (method == "isAvailable" && !script.empty()) {
        plugin.answers["isAvailable"] = script.front();
        script.pop_front();
      }
    };
    bluetooth.addListener([this] { ++notifications; });
  }

  std::size_t queries() const { return plugin.requestsOf("isAvailable").size(); }

  FakeBlePlugin plugin;
  DeviceLink& link;
  Bluetooth& bluetooth;
  std::deque<MethodResult> script;
  int notifications = 0;
};

TEST_F(BluetoothTest, FalseThenTrueAfterTwoSecondsNotifiesOnce) {
  script = {MethodResult::success(false), MethodResult::success(true)};
  bluetooth.checkAvailable();
  EXPECT_FALSE(bluetooth.isAvailable());
  EXPECT_EQ(queries(), 1u);
  scheduler.advance(1999);
  EXPECT_EQ(queries(), 1u);
  // A re-check is already waiting, so this call must not send a query of its own.
  bluetooth.checkAvailable();  // a rebuild during the wait asks nothing new
  EXPECT_FALSE(bluetooth.isAvailable());
  scheduler.advance(1);
  EXPECT_EQ(queries(), 2u);
  EXPECT_TRUE(bluetooth.isAvailable());
  // Only the change to true is announced; the first false told nobody.
  EXPECT_EQ(notifications, 1);
  scheduler.runAll();
  EXPECT_EQ(queries(), 2u);
}

TEST_F(BluetoothTest, ReadingTheValueAsksNothing) {
  script = {MethodResult::success(true)};
  EXPECT_FALSE(bluetooth.isAvailable());
  // No value means never answered, which differs from a known false, although isAvailable returns
  // false for both.
  EXPECT_EQ(bluetooth.available(), std::nullopt);
  EXPECT_EQ(queries(), 0u);
  bluetooth.checkAvailable();
  EXPECT_EQ(queries(), 1u);
  EXPECT_TRUE(bluetooth.isAvailable());
}

TEST_F(BluetoothTest, TrueIsNeverAskedAgain) {
  script = {MethodResult::success(true)};
  bluetooth.checkAvailable();
  EXPECT_EQ(notifications, 1);
  EXPECT_TRUE(bluetooth.isAvailable());
  bluetooth.checkAvailable();
  EXPECT_EQ(queries(), 1u);
}

TEST_F(BluetoothTest, FalseTwiceStopsWithoutFurtherRetry) {
  script = {MethodResult::success(false), MethodResult::success(false)};
  bluetooth.checkAvailable();
  scheduler.advance(10000);
  // One query at once and one re-check after 2000. The second false starts no new wait, so 10000
  // passes without a third.
  EXPECT_EQ(queries(), 2u);
  EXPECT_EQ(bluetooth.available(), false);
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(BluetoothTest, FailedQueryKeepsThePreviousValueAndSchedulesNothing) {
  script = {MethodResult::success(false), MethodResult::failure("adapter vanished")};
  bluetooth.checkAvailable();
  scheduler.advance(2000);
  // The failure at 2000 leaves the earlier false in place instead of clearing it.
  EXPECT_EQ(bluetooth.available(), false);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  // A later rebuild may ask again.
  script = {MethodResult::success(true)};
  bluetooth.checkAvailable();
  EXPECT_EQ(bluetooth.available(), true);
  EXPECT_EQ(notifications, 1);
}

TEST_F(BluetoothTest, OnlyAnExplicitNoToSupportEndsTheChecks) {
  struct Case {
    const char* what;
    MethodResult supportAnswer;
    bool supported;
  };
  const Case cases[] = {
      {"no stack", MethodResult::success(false), false},
      {"a stack", MethodResult::success(true), true},
      {"no answer", MethodResult::success(), true},
      {"a plug-in that does not know the question", MethodResult::failure("unknown method"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own model, because an answer about support is remembered.
    Bluetooth fresh(link, scheduler);
    int told = 0;
    fresh.addListener([&] { ++told; });
    plugin.requests.clear();
    plugin.answers["isSupported"] = c.supportAnswer;
    script = {MethodResult::success(false), MethodResult::success(false)};
    fresh.checkAvailable();
    scheduler.runAll();
    EXPECT_EQ(fresh.isSupported(), c.supported);
    EXPECT_FALSE(fresh.isAvailable());
    EXPECT_EQ(told, c.supported ? 0 : 1) << "listeners hear of a system without a stack";
    // Without a stack the re-check is dropped and nothing is asked again.
    EXPECT_EQ(queries(), c.supported ? 2u : 1u);
    fresh.checkAvailable();
    // A supported system can be asked again after giving up, making 3; an unsupported one stays at
    // 1.
    EXPECT_EQ(queries(), c.supported ? 3u : 1u);
    scheduler.runAll();
  }
}

TEST_F(BluetoothTest, APairedOnlyRadioIsAskedAboutOnceItIsAvailable) {
  struct Case {
    const char* what;
    MethodResult pairingAnswer;
    bool required;
  };
  const Case cases[] = {
      {"lists paired devices only", MethodResult::success(true), true},
      {"scans", MethodResult::success(false), false},
      {"no answer", MethodResult::success(), false},
      {"a plug-in that does not know the question", MethodResult::failure("unknown method"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bluetooth fresh(link, scheduler);
    int told = 0;
    fresh.addListener([&] { ++told; });
    plugin.requests.clear();
    plugin.answers["pairingRequired"] = c.pairingAnswer;
    script = {MethodResult::success(false), MethodResult::success(true)};
    fresh.checkAvailable();
    // The first scripted answer is false, so the pairing question has to wait for the re-check to
    // bring true.
    EXPECT_TRUE(plugin.requestsOf("pairingRequired").empty()) << "not while the radio is off";
    scheduler.runAll();
    EXPECT_TRUE(fresh.isAvailable());
    EXPECT_EQ(fresh.pairingRequired(), c.required);
    EXPECT_EQ(plugin.requestsOf("pairingRequired").size(), 1u);
    // Becoming available is the first notice. A second follows only if pairing is required; a no,
    // a missing answer or a failure leaves the default unchanged.
    EXPECT_EQ(told, c.required ? 2 : 1) << "listeners hear of the answer that changes the list";
    fresh.checkAvailable();
    EXPECT_EQ(plugin.requestsOf("pairingRequired").size(), 1u) << "asked once";
  }
}

TEST_F(BluetoothTest, WithoutALinkNothingIsAskedAndNothingWaits) {
  // A separate context holding only its own scheduler: with no link to ask, the check must neither
  // send a query nor leave a timer behind.
  AppContext bare;
  ManualScheduler& timers = bare.emplace<Scheduler, ManualScheduler>();
  Bluetooth& alone = the<Bluetooth>();
  alone.checkAvailable();
  EXPECT_FALSE(alone.isAvailable());
  EXPECT_EQ(timers.pendingCount(), 0u);
  EXPECT_EQ(queries(), 0u);
}

}  // namespace
}  // namespace orlivo
