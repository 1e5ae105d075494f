/*
 * Exercises the device model from both sides: connection values, received bytes and stored state
 * come in from below, while the setters are called as a page would call them. Results are read
 * back from the model, from the stores it shares with the rest of the program, from the listener
 * count and from the frames the test transport recorded. The closing cases move the test clock to
 * find the exact second at which the warranty ends.
 */
#include "app/device/device.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class DeviceTest : public testkit::CoreTest {
 protected:
  // The listener counts every notification of the device from the start of the test, so the
  // expected counts below are totals and not differences.
  DeviceTest() : device(the<Device>()) {
    device.addListener([this] { ++notifications; });
  }

  // Publishes straight to the topic, so no link is needed. In the tests below 0 takes the link
  // down, 1 brings it up, 2 makes the device send its init message, 3 marks it initialised and 7
  // changes nothing.
  void publishConnection(int value) {
    the<BroadcastReceiver>().publish(topics::kConnection, value);
  }

  Device& device;
  int notifications = 0;
};

TEST_F(DeviceTest, StartValues) {
  EXPECT_FALSE(device.connected());
  EXPECT_FALSE(device.initialized());
  EXPECT_EQ(device.initProgress(), 0.0);
  EXPECT_EQ(device.model(), "");
  EXPECT_EQ(device.firmware(), "");
  EXPECT_EQ(device.protocolVersion(), 2);
  EXPECT_TRUE(device.routingEditable());
  EXPECT_FALSE(device.channelsLinked());
  EXPECT_EQ(device.activationDate(), "0000-00-00");
  EXPECT_FALSE(device.expired());
}

TEST_F(DeviceTest, ConnectionTopicDrivesLinkAndInitialisation) {
  struct Model : Observable {};
  Model feature;
  int featureNotifications = 0;
  feature.addListener([&] { ++featureNotifications; });
  // Joining the refresh is what lets the device notify this model; the model itself never listens
  // to the connection topic.
  device.joinRefresh(feature, RefreshOrder::kVolume);

  publishConnection(1);
  EXPECT_TRUE(device.connected());
  EXPECT_FALSE(device.initialized());

  publishConnection(3);
  EXPECT_TRUE(device.initialized());
  EXPECT_EQ(featureNotifications, 1);  // init refreshes every model

  publishConnection(7);  // ignored
  EXPECT_TRUE(device.connected());
  EXPECT_TRUE(device.initialized());

  publishConnection(0);
  EXPECT_FALSE(device.connected());
  EXPECT_FALSE(device.initialized());
  // None of the values published here sends a frame; that is left to value 2, tested next.
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(DeviceTest, IndicationsReadySendsOneInitMessagePerOccurrence) {
  publishConnection(2);
  // The third byte, 08, counts the payload bytes, and the last byte is the low byte of their sum:
  // 0x10 + 0x07 + 0xe8 + 0x03 + 0x05 + 0x07 + 0x08 + 0x09 is 0x11f, hence 1f.
  EXPECT_EQ(sentHex(), std::vector<std::string>{"eef7081007e80305070809"
                                                "1f"});
  publishConnection(2);
  EXPECT_EQ(transport.frames.size(), 2u);
  // A repeated value must send again but must not subscribe again, or later values would be
  // handled twice.
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kConnection), 1u);
}

// Only the processor's self-description counts as lost description: a cut frame of another
// framing with the same code does not.
TEST_F(DeviceTest, ALostSelfDescriptionIsToldOnceAndTheNextLinkForgetsIt) {
  int told = 0;
  Subscription heard = device.descriptionLosses().listen([&] { ++told; });
  publishConnection(1);
  Bytes otherFraming = testkit::v2Frame(Bytes(64, 0x09));
  // Only the first 20 bytes arrive, so the frame stays incomplete until the stale timeout passes.
  // Without advancing the clock nothing would be reported as lost.
  receive(Bytes(otherFraming.begin(), otherFraming.begin() + 20));
  scheduler.advance(kStaleFrameTimeoutMs);
  EXPECT_FALSE(device.descriptionLost());

  Bytes description = testkit::deviceFrame(0x09, Bytes(64, 0x41));
  receive(Bytes(description.begin(), description.begin() + 20));
  scheduler.advance(kStaleFrameTimeoutMs);
  EXPECT_TRUE(device.descriptionLost());
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(device.connected()) << "the link itself is still up";

  publishConnection(0);
  publishConnection(1);
  // The new link clears the flag without telling the listeners, whose count stays at 1.
  EXPECT_FALSE(device.descriptionLost());
  EXPECT_EQ(told, 1);
}

TEST_F(DeviceTest, InitProgressPublishesFinishedOnlyAtTheEnd) {
  int finished = 0;
  int progressReports = 0;
  the<BroadcastReceiver>().subscribe(topics::kInitFinished, [&](int) { ++finished; });
  device.initProgressChanges().addListener([&] { ++progressReports; });
  // The arguments are the total and the bytes received so far: 50 of 200 gives 0.25. Only reaching
  // the total publishes the finished topic.
  device.onDumpBytesReceived(200, 50);
  EXPECT_DOUBLE_EQ(device.initProgress(), 0.25);
  EXPECT_EQ(finished, 0);
  device.onDumpBytesReceived(200, 200);
  EXPECT_DOUBLE_EQ(device.initProgress(), 1.0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(progressReports, 2);
  // Every page listens to the device; a dump's thousand chunks must not redraw them all.
  EXPECT_EQ(notifications, 0);
}

TEST_F(DeviceTest, NamesFallBackToDefaultLabels) {
  // Two channels share a number, left before right: index 3 is in the second pair and odd, hence
  // "2R".
  const char* labels[] = {"1L", "1R", "2L", "2R", "3L", "3R", "4L", "4R",
                          "5L", "5R", "6L", "6R", "7L", "7R", "8L", "8R"};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(device.inputName(i), labels[i]);
    EXPECT_EQ(device.outputName(i), labels[i]);
  }
  the<DataCenter>().outputNames[3] = "Sub";
  EXPECT_EQ(device.outputName(3), "Sub");
  // Input and output names are stored apart, so naming output 3 leaves input 3 on its default. The
  // custom name getter returns the stored text without that fallback.
  EXPECT_EQ(device.inputName(3), "2R");
  EXPECT_EQ(device.customInputName(3), "");
}

TEST_F(DeviceTest, RenameStoresTrimmedNameNotifiesAndSends) {
  // Nine characters remain after trimming, so one zero byte fills the 10-byte field. The store
  // keeps the trimmed name too, not the text as typed.
  device.setOutputName(2, "  Tweeter L \t");
  EXPECT_EQ(device.customOutputName(2), "Tweeter L");
  EXPECT_EQ(notifications, 1);
  // kind 1, index 2, the 10-byte name field.
  EXPECT_EQ(sentHex(), std::vector<std::string>{"eef40c010254776565746572204c00"
                                                "4f"});

  device.setInputName(0, "高音");
  EXPECT_EQ(the<DataCenter>().inputNames[0], "高音");
  EXPECT_EQ(transport.frames.size(), 2u);
  EXPECT_EQ(transport.frames[1][3], 0);  // kind 0: input
}

TEST_F(DeviceTest, BlankRenameChangesAndSendsNothing) {
  the<DataCenter>().outputNames[5] = "Door";
  // Besides ASCII blanks these are the UTF-8 forms of U+3000, U+00A0, U+2000 and U+200A. They take
  // two or three bytes each, so a test of single bytes for ASCII blanks would accept them as a
  // name.
  for (const char* blank : {"", "   ", "\t \n", "\xE3\x80\x80", "\xC2\xA0",
                            "\xE2\x80\x80\xE2\x80\x8A", " \xC2\xA0\xE3\x80\x80\t"}) {
    EXPECT_FALSE(device.setOutputName(5, blank)) << "refused, so the page can say so";
    EXPECT_FALSE(device.setInputName(5, blank));
  }
  EXPECT_EQ(device.customOutputName(5), "Door");
  EXPECT_EQ(notifications, 0);
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(DeviceTest, ReserveButtonsAndBluetoothSlave) {
  DataCenter& store = the<DataCenter>();
  // An empty name means the button does not exist: its name is an empty optional and it counts as
  // disabled.
  store.reserveButtons = {"Fog", "", "AUX"};
  EXPECT_EQ(device.reserveButtonName(0), "Fog");
  EXPECT_FALSE(device.reserveButtonName(1).has_value());
  EXPECT_TRUE(device.reserveButtonEnabled(2));
  EXPECT_FALSE(device.reserveButtonEnabled(1));

  device.setReserveButtonChecked(2, true);
  EXPECT_TRUE(device.reserveButtonChecked(2));
  EXPECT_TRUE(store.reserveFlags[2]);
  EXPECT_TRUE(transport.frames.empty());  // the settings page sends the reserve message

  device.setBluetoothSlave(true);
  EXPECT_TRUE(store.bluetoothSlave);
  // One notification for the button and one for the slave setting, although only the latter also
  // sends a frame.
  EXPECT_EQ(notifications, 2);
  EXPECT_EQ(sentHex(), std::vector<std::string>{"eef5010101"});
}

TEST_F(DeviceTest, SwitchedReserveButtonIsStoredAndSent) {
  DataCenter& store = the<DataCenter>();
  store.reserveButtons = {"Fog", "Horn", "AUX"};
  // Unlike setReserveButtonChecked, this call both stores the flag and sends it. Each switch gives
  // one notification and one frame, in call order, even when button 1 goes on and off again.
  device.switchReserveButton(0, true);
  device.switchReserveButton(1, true);
  device.switchReserveButton(2, true);
  device.switchReserveButton(1, false);
  EXPECT_EQ(store.reserveFlags, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(notifications, 4);
  EXPECT_EQ(sentHex(),
            (std::vector{toHex(Reserve1Message(true).build(the<MessageCenter>().scope())),
                         toHex(Reserve2Message(true).build(the<MessageCenter>().scope())),
                         toHex(Reserve3Message(true).build(the<MessageCenter>().scope())),
                         toHex(Reserve2Message(false).build(the<MessageCenter>().scope()))}));
  // The second byte is the message code and differs by button; frame 3 is button 1 being switched
  // off, so its code is the second button's.
  EXPECT_EQ(transport.frames[0][1], 0xFA);
  EXPECT_EQ(transport.frames[3][1], 0xFB);
}

TEST_F(DeviceTest, PasswordsGoOutAsNumbers) {
  device.authenticate(123);
  device.changePassword(654321);
  EXPECT_EQ(sentHex(),
            (std::vector{toHex(AuthenticateMessage(123).build(the<MessageCenter>().scope())),
                         toHex(PasswordMessage(654321).build(the<MessageCenter>().scope()))}));
}

TEST_F(DeviceTest, FactoryResetSendsRestoresDefaultsAndRedrawsEverything) {
  struct Model : Observable {};
  Model feature;
  int featureNotifications = 0;
  feature.addListener([&] { ++featureNotifications; });
  device.joinRefresh(feature, RefreshOrder::kNoise);
  DataCenter& store = the<DataCenter>();
  // Both the active mode and a stored mode are changed first, so a reset that restored just one of
  // them would fail.
  store.activeMode.delays[0] = 500;
  store.modes[4].delays[7] = 120;

  device.factoryReset();
  EXPECT_EQ(sentHex(), std::vector{toHex(ResetMessage().build(the<MessageCenter>().scope()))});
  EXPECT_EQ(store.activeMode, ModeModel());
  EXPECT_EQ(store.modes[4], ModeModel());
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(featureNotifications, 1);
}

TEST_F(DeviceTest, ReportedValuesComeFromTheDeviceState) {
  // The state is changed after the device was constructed, so the getters must read it at each
  // call and not keep a copy. The activation date drops the time of day.
  DeviceState& state = the<DeviceState>();
  state.model = "DSP-8";
  state.firmware = "V2.01";
  state.protocolVersion = 1;
  state.routingEditable = false;
  state.channelsLinked = true;
  state.activationTime = LocalDateTime{2023, 4, 7, 9, 0, 0};
  EXPECT_EQ(device.model(), "DSP-8");
  EXPECT_EQ(device.firmware(), "V2.01");
  EXPECT_EQ(device.protocolVersion(), 1);
  EXPECT_FALSE(device.routingEditable());
  EXPECT_TRUE(device.channelsLinked());
  EXPECT_EQ(device.activationDate(), "2023-04-07");
}

// One warranty case: when the processor was activated, the time the clock shows, and whether the
// warranty must have run out by then.
struct Expiry {
  LocalDateTime activated;
  LocalDateTime now;
  bool expired;
};

class DeviceExpiryTest : public DeviceTest, public ::testing::WithParamInterface<Expiry> {};

TEST_P(DeviceExpiryTest, WarrantyRunsEighteenMonthsPlusOneDay) {
  the<DeviceState>().activationTime = GetParam().activated;
  clock.set(GetParam().now);
  EXPECT_EQ(device.expired(), GetParam().expired);
}

// The limit is a midnight and the comparison is strict: at 00:00:00 the warranty still holds, one
// second later it does not. The activation's time of day is ignored, so 10:30 does not move the
// limit. For June the sum is 6 + 18 = 24, whose remainder by 12 is 0; it must count as December
// 2024 and not carry into 2025.
INSTANTIATE_TEST_SUITE_P(Dates, DeviceExpiryTest,
                         ::testing::Values(
                             // 2023-04-26 ends 2024-10-26; expired after 2024-10-27 00:00.
                             Expiry{{2023, 4, 26, 10, 30, 0}, {2024, 10, 27, 0, 0, 0}, false},
                             Expiry{{2023, 4, 26, 10, 30, 0}, {2024, 10, 27, 0, 0, 1}, true},
                             Expiry{{2023, 4, 26, 10, 30, 0}, {2024, 10, 26, 23, 59, 59}, false},
                             // 2023-08-31 ends "2025-02-31", which rolls over to 2025-03-03.
                             Expiry{{2023, 8, 31, 0, 0, 0}, {2025, 3, 4, 0, 0, 0}, false},
                             Expiry{{2023, 8, 31, 0, 0, 0}, {2025, 3, 4, 0, 0, 1}, true},
                             // June plus 18 months is December of the next year (month value 0).
                             Expiry{{2023, 6, 15, 0, 0, 0}, {2024, 12, 16, 0, 0, 0}, false},
                             Expiry{{2023, 6, 15, 0, 0, 0}, {2024, 12, 16, 12, 0, 0}, true},
                             // "2024-02-30" rolls over to 2024-03-01 in a leap year.
                             Expiry{{2022, 8, 30, 0, 0, 0}, {2024, 3, 2, 0, 0, 0}, false},
                             Expiry{{2022, 8, 30, 0, 0, 0}, {2024, 3, 2, 0, 0, 1}, true}));

TEST_F(DeviceTest, NotActivatedNeverExpires) {
  // With no activation time set, even a date decades ahead must not count as expired.
  clock.set({2099, 1, 1, 0, 0, 0});
  EXPECT_FALSE(device.expired());
  EXPECT_EQ(device.activationDate(), "0000-00-00");
}

}  // namespace
}  // namespace orlivo
