/*
 * Feeds raw device frames through the receive path and checks what each leaves behind: fields in
 * DeviceState and DataCenter, values published on the authenticate topic, answer frames on the
 * transport and lines in the log. The fixture subscribes before a test sends anything, so its
 * vector holds the published outcomes in order. Well-formed replies come first, then payloads cut
 * short or out of range. Those must fail alone, without stopping the frames behind them in the
 * same chunk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/device/device.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using testkit::deviceFrame;

class DeviceRepliesTest : public testkit::CoreTest {
 protected:
  DeviceRepliesTest() {
    the<BroadcastReceiver>().subscribe(topics::kAuthenticate,
                                       [this](int v) { authenticate.push_back(v); });
  }

  // A 64-byte device description with the given version, model and firmware field bytes.
  static Bytes description(int version, const Bytes& model, const Bytes& firmware) {
    // Version at 0, ten model bytes from 3 and sixteen firmware bytes from 13, so the last field
    // ends at byte 28. Longer arguments would run into the next field.
    Bytes p(64, 0);
    p[0] = static_cast<std::uint8_t>(version);
    std::copy(model.begin(), model.end(), p.begin() + 3);
    std::copy(firmware.begin(), firmware.end(), p.begin() + 13);
    return p;
  }

  // Band mask payload of an output: channel, bits 39..32, bits 31..0.
  static Bytes maskQuery(int channel, std::uint64_t mask) {
    // Most significant byte first. Bands 0, 5, 17, 31 and 35 of output 4, for example, give 04 08
    // 80 02 00 21.
    return {static_cast<std::uint8_t>(channel),    static_cast<std::uint8_t>(mask >> 32),
            static_cast<std::uint8_t>(mask >> 24), static_cast<std::uint8_t>(mask >> 16),
            static_cast<std::uint8_t>(mask >> 8),  static_cast<std::uint8_t>(mask)};
  }

  std::vector<int> authenticate;
};

TEST_F(DeviceRepliesTest, DeviceMessageStoresDescriptionAndAcceptsConnection) {
  Bytes model = {'D', 'S', 'P', '4', '8', 0, 0, 0, 0, 0};
  Bytes firmware = {'V', '1', '.', '2', 0, 0, 'b', 0xE9, 0, 0, 0, 0, 0, 0, 0, 0};
  receive(deviceFrame(0x09, description(1, model, firmware)));

  const DeviceState& state = the<DeviceState>();
  EXPECT_EQ(state.protocolVersion, 1);
  // Sixteen field bytes become 17 here, because 0xE9 takes two bytes in UTF-8. The model, in
  // contrast, loses its trailing zeros.
  EXPECT_EQ(state.model, "DSP48");
  // Zero characters of the firmware are kept; a byte above 127 is the character of that code.
  EXPECT_EQ(state.firmware, std::string("V1.2\0\0b\xC3\xA9", 9) + std::string(8, '\0'));
  EXPECT_EQ(authenticate, std::vector<int>{1});
}

TEST_F(DeviceRepliesTest, ShortDescriptionKeepsTheFieldsReadBeforeItEnds) {
  struct Case {
    std::size_t length;
    int version;
    const char* model;
  };
  // The lengths sit at the field ends: the model needs 13 bytes, so 12 keep the old one, and the
  // firmware needs 29, so 28 still leave it alone.
  const Case cases[] = {{1, 3, "old"}, {12, 3, "old"}, {13, 3, "DSP48"}, {28, 3, "DSP48"}};
  Bytes full = description(3, {'D', 'S', 'P', '4', '8', 0, 0, 0, 0, 0}, Bytes(16, 'F'));
  for (const Case& c : cases) {
    SCOPED_TRACE("payload of " + std::to_string(c.length) + " bytes");
    DeviceState& state = the<DeviceState>();
    // Starts each round afresh, or the model read in one case would hide a missing one in the
    // next.
    state = DeviceState{};
    state.model = "old";
    state.firmware = "fw";
    receive(deviceFrame(0x09, Bytes(full.begin(), full.begin() + c.length)));
    EXPECT_EQ(state.protocolVersion, c.version);
    EXPECT_EQ(state.model, c.model);
    EXPECT_EQ(state.firmware, "fw");
    EXPECT_TRUE(authenticate.empty()) << "a short description accepts nothing";
  }
}

TEST_F(DeviceRepliesTest, ReplyStatusBecomesAuthenticationOutcome) {
  struct Case {
    int status;
    std::vector<int> published;
    const char* logged;
  };
  // Status 0, 1 and 2 publish 1, 0 and -1, and the logged texts say password correct, password
  // needed and password wrong. Other values publish nothing; a null text means the log is not
  // checked.
  const Case cases[] = {{0, {1}, "密码正确"},
                        {1, {0}, "需要密码"},
                        {2, {-1}, "密码错误"},
                        {3, {}, nullptr},
                        {255, {}, nullptr}};
  for (const Case& c : cases) {
    authenticate.clear();
    log.startCapture();
    receive(deviceFrame(0xF6, {static_cast<std::uint8_t>(c.status), 0, 0}));
    EXPECT_EQ(authenticate, c.published) << "status " << c.status;
    if (c.logged) {
      EXPECT_TRUE(log.capturedContains(c.logged)) << "status " << c.status;
    }
  }
}

TEST_F(DeviceRepliesTest, EqualMaskIsAnsweredWithFlagZero) {
  auto& bands = the<DataCenter>().activeMode.eqBands[4];
  // Includes 31 and 35, which lie on either side of the border between the mask's first byte and
  // its lower four.
  for (int i : {0, 5, 17, 31, 35}) {
    bands[i].active = 1;
  }
  receive(deviceFrame(0xF9, maskQuery(4, bandMaskOf(bands))));
  // The last byte is the sum of code and flag: F9 + 00 = F9, and with flag one F9 + 01 = FA.
  EXPECT_EQ(sentHex(), std::vector<std::string>{"eefd02f900f9"});
}

TEST_F(DeviceRepliesTest, MaskDifferingInOneBandIsAnsweredWithFlagOne) {
  // Band 35 is bit 3 of the mask's first byte (bits 39..32).
  const std::pair<int, std::uint64_t> cases[] = {
      {4, std::uint64_t{1} << 35}, {0, 1}, {15, std::uint64_t{1} << 20}};
  for (const auto& [channel, mask] : cases) {
    // sentHex() lists the frames collected so far, so the answer to the previous case has to go
    // first.
    transport.frames.clear();
    receive(deviceFrame(0xF9, maskQuery(channel, mask)));
    EXPECT_EQ(sentHex(), std::vector<std::string>{"eefd02f901fa"}) << "output " << channel;
  }
}

TEST_F(DeviceRepliesTest, MaskBitsAboveBand35AreNotCompared) {
  // 0xF0 shifted by 32 sets bits 36 to 39, while the 36 bands end at bit 35. With no band active
  // on output 2 the rest of the mask is equal, and the flag is zero.
  receive(deviceFrame(0xF9, maskQuery(2, std::uint64_t{0xF0} << 32)));
  EXPECT_EQ(sentHex(), std::vector<std::string>{"eefd02f900f9"});
}

TEST_F(DeviceRepliesTest, ReserveButtonNamesAreStoredWithoutZeros) {
  // Three names of 20 bytes each, starting at 0, 20 and 40.
  Bytes p(60, 0);
  const std::string first = "雾灯";
  std::copy(first.begin(), first.end(), p.begin());
  p[40] = 'A';
  p[41] = 'U';
  p[42] = 'X';
  // An old name that the empty field must clear, not leave standing.
  the<DataCenter>().reserveButtons[1] = "old";
  receive(deviceFrame(0xFE, p));

  const auto& names = the<DataCenter>().reserveButtons;
  EXPECT_EQ(names[0], first);
  EXPECT_EQ(names[1], "");  // twenty zero bytes: no name
  EXPECT_EQ(names[2], "AUX");
  Device& device = the<Device>();
  EXPECT_FALSE(device.reserveButtonEnabled(1));
  EXPECT_FALSE(device.reserveButtonName(1).has_value());
  EXPECT_EQ(device.reserveButtonName(2), "AUX");
}

// A lead byte followed by a zero is malformed UTF-8.
Bytes reserveNamesWithBadName(int n) {
  Bytes p(60, 0);
  // n is 0 to 2 and picks the name; the zero behind 0xC3 stands where a continuation byte is
  // required.
  p[20 * n] = 0xC3;
  return p;
}

// A reply that cannot be read fails alone: what follows it in the same chunk is still delivered.
struct BadReply {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* what;
  Bytes frame;
};

class BadReplyTest : public DeviceRepliesTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadReplyTest, FailsWithoutEffectAndLaterFramesAreDelivered) {
  DataCenter& store = the<DataCenter>();
  // Names that are not empty, so that clearing or overwriting one shows. The copy below is taken
  // after this.
  store.reserveButtons = {"keep1", "keep2", "keep3"};
  DataCenter storeBefore = store;
  DeviceState stateBefore = the<DeviceState>();

  Bytes chunk = GetParam().frame;
  // Status 0 publishes 1, so exactly one 1 proves that this frame got through and that the bad one
  // published nothing.
  Bytes next = deviceFrame(0xF6, {0, 0, 0});
  chunk.insert(chunk.end(), next.begin(), next.end());
  receive(chunk);

  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(the<DeviceState>(), stateBefore);
  EXPECT_TRUE(log.capturedContains("receive failed"));
  EXPECT_EQ(authenticate, std::vector<int>{1}) << "the reply behind it was not delivered";
  EXPECT_TRUE(the<DataCenter>() == storeBefore);
}

// The sizes and channels lie just past the limits: 5 mask bytes instead of 6, channel 16 after the
// last one, 15, and 19 bytes where one name takes 20. The malformed name is the first, because
// names ahead of it would already be stored and the store would no longer be unchanged.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplyTest,
    ::testing::Values(BadReply{"DeviceMessageEmpty", deviceFrame(0x09, {})},
                      BadReply{"ReplyEmpty", deviceFrame(0xF6, {})},
                      BadReply{"MaskShort", deviceFrame(0xF9, {4, 0, 0, 0, 0})},
                      BadReply{"MaskChannel16", deviceFrame(0xF9, {16, 0, 0, 0, 0, 0})},
                      BadReply{"MaskChannel255", deviceFrame(0xF9, {255, 0, 0, 0, 0, 1})},
                      BadReply{"ReserveShort", deviceFrame(0xFE, Bytes(19, 'a'))},
                      BadReply{"ReserveMalformedUtf8",
                               deviceFrame(0xFE, reserveNamesWithBadName(0))}),
    [](const ::testing::TestParamInfo<BadReply>& info) { return info.param.what; });

TEST_F(DeviceRepliesTest, MalformedReserveNameKeepsTheNamesReadBeforeIt) {
  the<DataCenter>().reserveButtons = {"x", "y", "z"};
  // Names are stored one by one as they are read: "A" and the empty second are in place when the
  // third fails, and that one keeps "z".
  Bytes p = reserveNamesWithBadName(2);
  p[0] = 'A';
  receive(deviceFrame(0xFE, p));
  const auto& names = the<DataCenter>().reserveButtons;
  EXPECT_EQ(names[0], "A");
  EXPECT_EQ(names[1], "");
  EXPECT_EQ(names[2], "z");
}

// The code is known and the message is dropped quietly, unlike a bad reply, which logs a failure.
TEST_F(DeviceRepliesTest, ReceivedInitMessageHasNoEffect) {
  DataCenter before = the<DataCenter>();
  receive(deviceFrame(0x00, Bytes(8, 0x10)));
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_TRUE(authenticate.empty());
  EXPECT_TRUE(the<DataCenter>() == before);
  EXPECT_FALSE(log.capturedContains("receive failed"));
}

}  // namespace
}  // namespace orlivo
