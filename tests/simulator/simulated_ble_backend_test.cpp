/*
 * Drives the simulated Bluetooth backend through the method calls the application would make,
 * without a real radio. Calls go in through call(), their replies and the later events come out of
 * a ManualScheduler, and the tests decide when time passes. The order is connect, enable
 * indications, write frames; openLink() does the first two. Written bytes reach a
 * VirtualProcessor, whose answers return as indication events.
 */
#include "simulator/simulated_ble_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/manual_scheduler.h"

namespace orlivo {
namespace {

// The simulated radio on its own: requests go in through handle(), events are collected.
class SimulatedBleBackendTest : public ::testing::Test {
 protected:
  SimulatedBleBackendTest()
      : backend(scheduler, processor, [this](const ChannelValue& e) { events.push_back(e); }) {}

  // Sends one request and returns its reply. The reply must not come from inside handle(), yet
  // must be due without delay, so advance(0) is enough to deliver it. The callback refers to
  // locals of this function, so it has to run before the return.
  MethodResult call(const std::string& method, ChannelMap arguments = {}) {
    MethodResult result = MethodResult::failure("no reply");
    bool replied = false;
    backend.handle(method, ChannelValue(std::move(arguments)), [&](const MethodResult& r) {
      result = r;
      replied = true;
    });
    EXPECT_FALSE(replied) << "answered from inside the call";
    scheduler.advance(0);
    EXPECT_TRUE(replied);
    return result;
  }

  // Connected with indications on.
  void openLink() {
    call("connect", device());
    // Lets the connection finish first; indications can only be enabled on an open link.
    scheduler.runAll();
    call("setNotifiable", device({{"service", "0000ae00-0000-1000-8000-00805f9b34fb"},
                                  {"characteristic", "0000ae02-0000-1000-8000-00805f9b34fb"}}));
    scheduler.runAll();
  }

  // Adds the simulated device's id to the arguments, replacing one already there.
  ChannelMap device(ChannelMap more = {}) {
    more["deviceId"] = SimulatedBleBackend::kDeviceId;
    return more;
  }

  ManualScheduler scheduler;
  VirtualProcessor processor;
  std::vector<ChannelValue> events;
  // Declared last, so the scheduler, the processor and the event list its callback appends to
  // exist before it and are destroyed after it.
  SimulatedBleBackend backend;
};

TEST_F(SimulatedBleBackendTest, AdvertisesConnectsAndEnablesIndications) {
  EXPECT_EQ(call("isAvailable").value, ChannelValue(true));
  call("startScan");
  // Advancing by exactly the advertised delay shows that the event is due by then.
  scheduler.advance(SimulatedBleBackend::kAdvertiseDelayMs);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("type").asString(), "ScanResult");
  EXPECT_EQ(events[0].at("name").asString(), "DSP Simulator");

  events.clear();
  EXPECT_TRUE(call("connect", device()).ok);
  scheduler.advance(SimulatedBleBackend::kConnectDelayMs);
  // At least one, as other events may follow the connection at once; only the first is checked.
  ASSERT_GE(events.size(), 1u);
  EXPECT_EQ(events[0].at("state").asString(), "connected");

  events.clear();
  call("discoverServices", device());
  scheduler.advance(SimulatedBleBackend::kDiscoveryDelayMs);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("ServiceState").asString(), "discovered");
  const ChannelList& services = events[0].at("services").asList();
  // Searches the list, so the order and number of services are left open.
  EXPECT_NE(std::find(services.begin(), services.end(),
                      ChannelValue("0000ae00-0000-1000-8000-00805f9b34fb")),
            services.end());

  events.clear();
  call("setNotifiable", device({{"service", "0000ae00-0000-1000-8000-00805f9b34fb"},
                                {"characteristic", "0000ae02-0000-1000-8000-00805f9b34fb"},
                                {"bleInputProperty", "indication"}}));
  scheduler.advance(SimulatedBleBackend::kNotifiableDelayMs);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("state").asString(), "ready");
}

TEST_F(SimulatedBleBackendTest, AnswersWritesWithTwentyByteIndications) {
  openLink();
  events.clear();
  // Init in two writes, then the password: the reply, identity and the dump come back.
  const Bytes init{0xEE, 0xF7, 0x08, 0x10, 0x07, 0xE8, 0x03, 0x05, 0x07, 0x08, 0x09, 0x1F};
  // Header, code, length 9, payload, checksum. The password is 0x0001E240 = 123456, and the
  // payload adds up to 0x134, of which the low byte 0x34 is sent.
  const Bytes login{0xEE, 0xF0, 0x09, 0x10, 0x00, 0x01, 0xE2, 0x40, 0x01, 0x00, 0x00, 0x00, 0x34};
  ChannelMap write{{"characteristic", "0000ae01-0000-1000-8000-00805f9b34fb"}};
  // The cut after 5 bytes falls inside the payload, so the processor has to join the two writes
  // into one frame.
  write["value"] = Bytes(init.begin(), init.begin() + 5);
  call("writeValue", device(write));
  write["value"] = Bytes(init.begin() + 5, init.end());
  call("writeValue", device(write));
  write["value"] = login;
  call("writeValue", device(write));
  scheduler.runAll();
  Bytes received;
  for (const ChannelValue& e : events) {
    const ChannelList& values = e.at("characteristicValue").at("value").asList();
    // 20 bytes is what an indication carries at the default ATT MTU of 23, less 3 bytes of header.
    EXPECT_LE(values.size(), 20u);
    for (const ChannelValue& v : values) {
      received.push_back(static_cast<std::uint8_t>(v.asInt()));
    }
  }
  // Fatal, because first(7) needs that many bytes.
  ASSERT_GE(received.size(), 7u);
  EXPECT_EQ(toHex(ByteView(received).first(7)), "eff60301000001");
  // 7 (password needed) + 7 (accepted) + 68 (identity) + 64 (reserve names) + 18500 (dump).
  EXPECT_EQ(received.size(), 7u + 7u + 68u + 64u + 18500u);
  EXPECT_TRUE(processor.authenticated());
}

TEST_F(SimulatedBleBackendTest, DisconnectionStopsIndicationsAndForgetsTheLogin) {
  openLink();
  const Bytes login{0xEE, 0xF0, 0x09, 0x10, 0x00, 0x01, 0xE2, 0x40, 0x01, 0x00, 0x00, 0x00, 0x34};
  call("writeValue",
       device({{"characteristic", "0000ae01-0000-1000-8000-00805f9b34fb"}, {"value", login}}));
  scheduler.advance(100);  // part of the dump is on its way
  call("disconnect", device());
  // Drops the indications that arrived before the disconnection. Whatever is still queued would
  // appear after this and break the count of one.
  events.clear();
  scheduler.runAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("state").asString(), "disconnected");
  EXPECT_FALSE(processor.authenticated());
  EXPECT_FALSE(backend.connected());
}

TEST_F(SimulatedBleBackendTest, ConnectsAgainWhenAskedWhileADisconnectionIsUnderWay) {
  openLink();
  call("disconnect", device());
  call("connect", device());  // before the radio has let go of the old link
  events.clear();
  scheduler.runAll();
  std::vector<std::string> states;
  for (const ChannelValue& e : events) {
    // Events without a text state are passed over; find() yields a null pointer when the key is
    // missing.
    if (const ChannelValue* state = e.find("state"); state != nullptr && state->isString()) {
      states.push_back(state->asString());
    }
  }
  // The old link must be reported closed before the new one opens, and the early connect must not
  // get lost.
  EXPECT_EQ(states, (std::vector<std::string>{"disconnected", "connected"}));
  EXPECT_TRUE(backend.connected());
}

TEST_F(SimulatedBleBackendTest, RefusesOtherDevices) {
  EXPECT_FALSE(call("connect", {{"deviceId", "AA:BB"}}).ok);
  // Runs out the timers, so a connection event that merely came late would still be seen.
  scheduler.runAll();
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace orlivo
