/*
 * Checks the Bluetooth LE client in both directions across the method channel. Calls on the client
 * must become requests with exact names and arguments, with the outcome logged or handed to a
 * callback. Events from the plug-in are maps without a single type field, so the client routes
 * them by which keys are present, either to one of four handler slots or to the scan and MTU
 * streams. A fixture records everything that arrives as text in one list, which makes both the
 * choice of receiver and the order comparable. The event stream's subscription type is tested at
 * the end, on its own.
 */
#include "app/ble/bluetooth_le.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/error_texts.h"
#include "tests/ble/fake_ble_plugin.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using testkit::FakeBlePlugin;

// The client with every handler slot and both streams recording into one list of calls.
class BluetoothLETest : public testkit::CoreTest {
 protected:
  // The plug-in is declared before the client, so it is attached to the messenger by the time the
  // client is fetched.
  BluetoothLETest() : plugin(context.get<ChannelMessenger>()), ble(the<BluetoothLE>()) {}

  // Called by the tests rather than by the constructor, because one of them first needs the
  // handler slots empty.
  void recordEverything() {
    ble.setConnectionHandler([this](const std::string& id, BlueConnectionState s) {
      calls.push_back("connection " + id + " " +
                      (s == BlueConnectionState::kConnected ? "connected" : "disconnected"));
    });
    ble.setServiceHandler([this](const std::string& id, const std::string& uuid) {
      calls.push_back("service " + id + " " + uuid);
    });
    ble.setNotifiableHandler([this](const std::string& characteristic, bool ready) {
      calls.push_back("notifiable " + characteristic + " " + (ready ? "ready" : "not ready"));
    });
    ble.setValueHandler(
        [this](const std::string& id, const std::string& characteristic, const Bytes& value) {
          // Bytes are recorded as hex, so {0, 127, 255} reads "007fff".
          calls.push_back("value " + id + " " + characteristic + " " + toHex(value));
        });
    scans = ble.scanResultStream().listen([this](const ScanResult& r) {
      calls.push_back("scan '" + r.name + "' " + r.deviceId + (r.paired ? " paired" : ""));
    });
    mtus = ble.mtuStream().listen(
        [this](std::int64_t mtu) { calls.push_back("mtu " + std::to_string(mtu)); });
  }

  FakeBlePlugin plugin;
  BluetoothLE& ble;
  std::vector<std::string> calls;
  // Both subscriptions are declared after the list their listeners write to. Members are destroyed
  // in reverse order, so the listeners are removed before the list is gone.
  StreamSubscription scans;
  StreamSubscription mtus;
};

TEST_F(BluetoothLETest, RequestsCarryTheExactMethodNamesAndArguments) {
  // One client call with the request it must produce. An empty successLine means that no success
  // message is checked, as for writeValue.
  struct Case {
    std::function<void(BluetoothLE&)> call;
    std::string method;
    ChannelValue arguments;
    std::string successLine;
  };
  const std::string id = "AA:BB";
  // The two characteristic requests differ: notifications are set on ae02 as indications, while
  // writes go to ae01 without a response. Calls without a device still send an empty map as
  // arguments.
  const std::vector<Case> cases = {
      {[](BluetoothLE& b) { b.startScan(); }, "startScan", ChannelMap{},
       "startScan invokeMethod success"},
      {[](BluetoothLE& b) { b.stopScan(); }, "stopScan", ChannelMap{},
       "stopScan invokeMethod success"},
      {[&](BluetoothLE& b) { b.connect(id); }, "connect", ChannelMap{{"deviceId", id}},
       "connect invokeMethod success"},
      {[&](BluetoothLE& b) { b.disconnect(id); }, "disconnect", ChannelMap{{"deviceId", id}},
       "disconnect invokeMethod success"},
      {[&](BluetoothLE& b) { b.discoverServices(id); }, "discoverServices",
       ChannelMap{{"deviceId", id}}, "discoverServices invokeMethod success"},
      {[&](BluetoothLE& b) { b.setNotifiable(id); }, "setNotifiable",
       ChannelMap{{"deviceId", id},
                  {"service", "0000ae00-0000-1000-8000-00805f9b34fb"},
                  {"characteristic", "0000ae02-0000-1000-8000-00805f9b34fb"},
                  {"bleInputProperty", "indication"}},
       "setNotifiable invokeMethod success"},
      {[&](BluetoothLE& b) {
         b.writeValue(id, Bytes{0xEE, 0x01});
       },
       "writeValue",
       ChannelMap{{"deviceId", id},
                  {"service", "0000ae00-0000-1000-8000-00805f9b34fb"},
                  {"characteristic", "0000ae01-0000-1000-8000-00805f9b34fb"},
                  {"value", Bytes{0xEE, 0x01}},
                  {"bleOutputProperty", "withoutResponse"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    plugin.requests.clear();
    log.startCapture();
    c.call(ble);
    // Stops here on a wrong count, since the lines below index the first request.
    ASSERT_EQ(plugin.requests.size(), 1u);
    EXPECT_EQ(plugin.requests[0].method, c.method);
    // Compares the whole map, so an extra argument fails just as a missing one does.
    EXPECT_EQ(plugin.requests[0].arguments, c.arguments);
    if (!c.successLine.empty()) {
      EXPECT_TRUE(log.capturedContains(c.successLine));
    }
  }
}

TEST_F(BluetoothLETest, FailedRequestIsReportedWithoutSuccessLine) {
  // From here on the plug-in answers these two methods with a failure. The client must log it and
  // return normally, and connect must not also claim success.
  plugin.answers["connect"] = MethodResult::failure("radio off");
  plugin.answers["writeValue"] = MethodResult::failure("gone");
  ble.connect("X");
  ble.writeValue("X", Bytes{1});
  EXPECT_FALSE(log.capturedContains("connect invokeMethod success"));
  EXPECT_TRUE(log.capturedContains("radio off"));
  EXPECT_TRUE(log.capturedContains("writeValue catchError"));
}

TEST_F(BluetoothLETest, IsAvailableAnswersNullAsFalseAndPassesFailuresOn) {
  struct Case {
    MethodResult answer;
    std::string expected;
  };
  // A success without a value counts as false. A failure takes the second callback and must never
  // be reported as plain "false".
  const std::vector<Case> cases = {
      {MethodResult::success(true), "true"},
      {MethodResult::success(false), "false"},
      {MethodResult::success(), "false"},
      {MethodResult::failure("no adapter"), "failed: E401 isAvailable failed: no adapter"},
  };
  for (const Case& c : cases) {
    plugin.answers["isAvailable"] = c.answer;
    // Starting empty makes a query that calls neither callback fail the comparison.
    std::string seen;
    ble.isAvailable([&](bool available) { seen = available ? "true" : "false"; },
                    [&](const Error& error) { seen = "failed: " + errorLogText(error); });
    EXPECT_EQ(seen, c.expected);
  }
  // One request per call: no answer is remembered, and a failure isn't retried.
  EXPECT_EQ(plugin.requestsOf("isAvailable").size(), cases.size());
}

// One plug-in event and the calls it must cause, in order; an empty list means the event reaches
// no receiver. The name becomes part of the test's name, so it must be unique and made of letters
// and digits.
struct RoutingCase {
  const char* name;
  ChannelMap event;
  std::vector<std::string> expected;
};

// Reuses the recording fixture and adds the parameter, so each table row runs against newly built
// members.
class BluetoothLERoutingTest : public BluetoothLETest,
                               public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(BluetoothLERoutingTest, RoutesEventsToHandlersAndStreams) {
  recordEverything();
  plugin.send(GetParam().event);
  EXPECT_EQ(calls, GetParam().expected);
  // Logging comes before routing is decided: even events that reach nobody leave this line.
  EXPECT_TRUE(log.capturedContains("_handleMessage "));
}

const char* const kNotify = "0000ae02-0000-1000-8000-00805f9b34fb";

// Builds the nested map of a received value, with the bytes as a list of numbers. Each must lie in
// 0 to 255; {1, 256} loses the whole value, not only the second entry.
ChannelMap valueMap(ChannelList values) {
  return {{"characteristic", kNotify}, {"value", std::move(values)}};
}

// The rows fix the precedence between keys. A ServiceState entry ends the routing, even when its
// state isn't "discovered" and a value is present. A Notifiable event goes on to deliver a value
// carried in the same map, handler first. A value in turn hides an mtuConfig beside it. Optional
// scan fields may be absent, but one of the wrong type, such as a text rssi, drops the whole
// result. Connection events need a device and one of the two known states, whereas any Notifiable
// state other than "ready" is passed on as not ready.
INSTANTIATE_TEST_SUITE_P(
    Events, BluetoothLERoutingTest,
    ::testing::Values(
        RoutingCase{"ScanResult",
                    {{"type", "ScanResult"},
                     {"name", "DSP"},
                     {"deviceId", "D1"},
                     {"manufacturerData", Bytes{1, 2}},
                     {"rssi", -60}},
                    {"scan 'DSP' D1"}},
        RoutingCase{"ScanResultWithEmptyName",
                    {{"type", "ScanResult"}, {"name", ""}, {"deviceId", "D2"}},
                    {"scan '' D2"}},
        RoutingCase{"ScanResultWithBadRssi",
                    {{"type", "ScanResult"}, {"name", "X"}, {"deviceId", "D3"}, {"rssi", "loud"}},
                    {}},
        RoutingCase{"PairedScanResultWithoutRssi",
                    {{"type", "ScanResult"}, {"name", "DSP"}, {"deviceId", "D4"}, {"paired", true}},
                    {"scan 'DSP' D4 paired"}},
        RoutingCase{"ScanResultWithBadPaired",
                    {{"type", "ScanResult"}, {"name", "X"}, {"deviceId", "D5"}, {"paired", "yes"}},
                    {}},
        RoutingCase{"Connected",
                    {{"type", "ConnectionState"}, {"deviceId", "D1"}, {"state", "connected"}},
                    {"connection D1 connected"}},
        RoutingCase{"Disconnected",
                    {{"type", "ConnectionState"}, {"deviceId", "D1"}, {"state", "disconnected"}},
                    {"connection D1 disconnected"}},
        RoutingCase{"UnknownConnectionStateIsDropped",
                    {{"type", "ConnectionState"}, {"deviceId", "D1"}, {"state", "connecting"}},
                    {}},
        RoutingCase{"ConnectionStateWithoutDeviceIsDropped",
                    {{"type", "ConnectionState"}, {"state", "connected"}},
                    {}},
        RoutingCase{"NotifiableReady",
                    {{"type", "Notifiable"}, {"state", "ready"}, {"characteristic", kNotify}},
                    {std::string("notifiable ") + kNotify + " ready"}},
        RoutingCase{"NotifiableOtherState",
                    {{"type", "Notifiable"}, {"state", "failed"}, {"characteristic", kNotify}},
                    {std::string("notifiable ") + kNotify + " not ready"}},
        RoutingCase{"ServicesInListOrder",
                    {{"ServiceState", "discovered"},
                     {"deviceId", "D1"},
                     {"services", ChannelList{"s1", "s2"}}},
                    {"service D1 s1", "service D1 s2"}},
        RoutingCase{"OtherServiceStateHidesCharacteristicValue",
                    {{"ServiceState", "discovering"},
                     {"deviceId", "D1"},
                     {"characteristicValue", valueMap({1, 2})}},
                    {}},
        RoutingCase{"NotifiableThenValueFromOneEvent",
                    {{"type", "Notifiable"},
                     {"state", "ready"},
                     {"characteristic", kNotify},
                     {"deviceId", "D1"},
                     {"characteristicValue", valueMap({0xEF, 0})}},
                    {std::string("notifiable ") + kNotify + " ready",
                     std::string("value D1 ") + kNotify + " ef00"}},
        RoutingCase{"ValueBytes",
                    {{"deviceId", "D1"}, {"characteristicValue", valueMap({0, 127, 255})}},
                    {std::string("value D1 ") + kNotify + " 007fff"}},
        RoutingCase{"ValueOutOfByteRangeIsDropped",
                    {{"deviceId", "D1"}, {"characteristicValue", valueMap({1, 256})}},
                    {}},
        RoutingCase{
            "ValueBeatsMtu",
            {{"deviceId", "D1"}, {"characteristicValue", valueMap({9})}, {"mtuConfig", 185}},
            {std::string("value D1 ") + kNotify + " 09"}},
        RoutingCase{"Mtu", {{"mtuConfig", 185}}, {"mtu 185"}},
        RoutingCase{"UnknownTypeDoesNothing", {{"type", "Bonded"}}, {}}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

TEST_F(BluetoothLETest, FailedEventIsLoggedAndTheNextOneStillRoutes) {
  recordEverything();
  // "paired" isn't a connection state the client knows, so handling fails. The failure must stay
  // confined to this event, and the handlers must remain set for the next one.
  plugin.send({{"type", "ConnectionState"}, {"deviceId", "D1"}, {"state", "paired"}});
  EXPECT_TRUE(log.capturedContains("_handleMessage failed"));
  plugin.sendConnection("D1", "connected");
  EXPECT_EQ(calls, std::vector<std::string>{"connection D1 connected"});
}

TEST_F(BluetoothLETest, EmptySlotsAndCancelledStreamsIgnoreEvents) {
  // No handler is set yet, so these events must pass without a crash. They precede the recording,
  // and the list stays empty at the end.
  plugin.sendConnection("D1", "connected");
  plugin.sendValue("D1", Bytes{1, 2, 3});
  recordEverything();
  // The subscription ends before the scan result is sent; the handler slots stay filled but don't
  // receive scan results.
  scans.cancel();
  plugin.send({{"type", "ScanResult"}, {"name", "DSP"}, {"deviceId", "D1"}});
  EXPECT_TRUE(calls.empty());
  // No listener: the map is not even converted.
  EXPECT_FALSE(log.capturedContains("ScanResult DSP"));
}

// Uses no fixture, as the stream needs neither the plug-in nor the context. Each listener adds its
// own offset (0, 10 or 20), so a number in the list names both the listener and the event.
TEST(StreamSubscriptionTest, ADroppedOrReplacedSubscriptionStopsItsListenerAndAMovedOneKeepsIt) {
  EventStream<int> stream;
  std::vector<int> heard;
  {
    StreamSubscription held = stream.listen([&heard](int v) { heard.push_back(v); });
    // Heard as 1 while the subscription is in scope.
    stream.add(1);
  }
  stream.add(2);  // the subscription was dropped with its scope
  StreamSubscription first = stream.listen([&heard](int v) { heard.push_back(10 + v); });
  // After the move the listener belongs to the new object alone. Event 3 is heard once, as 13, and
  // not twice or not at all.
  StreamSubscription moved = std::move(first);
  stream.add(3);  // moving hands the listener on without removing it
  // Assigning over an active subscription must first remove its old listener. If that one stayed,
  // event 4 would also be recorded as 14.
  moved = stream.listen([&heard](int v) { heard.push_back(20 + v); });
  stream.add(4);  // the listener assigned over is gone, the new one hears
  EXPECT_EQ(heard, (std::vector<int>{1, 13, 24}));
  EXPECT_EQ(stream.listenerCount(), 1u);
  {
    auto gone = std::make_unique<EventStream<int>>();
    // This assignment also removes the last listener of the outer stream. The new one belongs to a
    // stream that is destroyed at the end of the block, while the subscription lives on.
    moved = gone->listen([](int) {});
  }
  // The subscription has to notice that its stream is gone; reaching into it here would touch
  // freed memory.
  moved.cancel();  // after its stream: nothing to remove, nothing to crash
  EXPECT_FALSE(moved.active());
}

}  // namespace
}  // namespace orlivo
