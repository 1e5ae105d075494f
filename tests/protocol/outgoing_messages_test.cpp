/*
 * Builds outgoing messages against a prepared store and compares the bytes with known frames. A
 * frame is the start byte 0xEE, a code, the payload length, the payload and the low byte of the
 * payload's sum. A message holds only its address or arguments until build() reads the store, so
 * the store has to be set up before building, not before construction. The later tests cover the
 * catalogue that makes messages by name and the logging of passwords.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/protocol/device_messages.h"
#include "app/protocol/equalizer_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/outgoing_catalogue.h"
#include "app/protocol/output_messages.h"
#include "app/protocol/routing_messages.h"
#include "app/store/data_center.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

struct FrameCase {
  const char* what;
  std::function<void(DataCenter&)> setUp;
  // A factory instead of a finished message, because test parameters have to be copyable and a
  // unique_ptr is not.
  std::function<std::unique_ptr<Message>()> make;
  const char* expectedFrame;
};

class OutgoingFrameTest : public testkit::CoreTest,
                          public ::testing::WithParamInterface<FrameCase> {};

TEST_P(OutgoingFrameTest, BuildsTheDocumentedBytesFromTheStore) {
  const FrameCase& c = GetParam();
  c.setUp(the<DataCenter>());
  std::unique_ptr<Message> message = c.make();
  EXPECT_EQ(toHex(message->build(the<MessageCenter>().scope())), c.expectedFrame) << c.what;
}

// Captures the arguments by value, since the returned function runs later, inside the test, when
// the arguments of this call are gone.
template <class T, class... Args>
std::function<std::unique_ptr<Message>()> make(Args... args) {
  return [=] { return std::make_unique<T>(args...); };
}

void nothing(DataCenter&) {}

// Numbers wider than a byte go high byte first: a delay of 1000 is 03e8, and the checksum is 03 +
// e8 = eb. Some codes include the channel, as 0x13 does for the volume of output 3 and 0x2f for
// the delay of channel 15. MixMessage(3, 1, 4) sends 02 03 04 as its address, while MixMessage(1,
// 2, 10) sends its arguments unchanged as 01 02 0a. A source of 255 goes out as ff.
INSTANTIATE_TEST_SUITE_P(
    Examples, OutgoingFrameTest,
    ::testing::Values(
        FrameCase{"volume truncates toward zero: -1037/25 = -41 = 0xD7",
                  [](DataCenter& s) { s.activeMode.outputVolumes[3] = -1037; },
                  make<VolumeMessage>(3), "ee1301d7d7"},
        FrameCase{"volume -1063 truncates to -42",
                  [](DataCenter& s) { s.activeMode.outputVolumes[0] = -1063; },
                  make<VolumeMessage>(0), "ee1001d6d6"},
        FrameCase{"delay 1000 steps on channel 15",
                  [](DataCenter& s) { s.activeMode.delays[15] = 1000; }, make<DelayMessage>(15),
                  "ee2f0203e8eb"},
        FrameCase{"gain -600 of channel 0 band 5",
                  [](DataCenter& s) { s.activeMode.eqBands[0][5].gain = -600; },
                  make<GainMessage>(0, 5), "eee0040005fda8aa"},
        FrameCase{"mix slot 1 -> output 4 at 80 % with phase",
                  [](DataCenter& s) {
                    // The phase is the top bit of the level byte: 80 is 0x50, and with the phase
                    // set it becomes 0xD0.
                    s.activeMode.mixRoutes[1][4] = 80;
                    s.activeMode.mixInputs[1].phase = 1;
                  },
                  make<MixMessage>(3, 1, 4), "ee0d04020304d0d9"},
        FrameCase{"noise gate 1 on, gate 2 standby",
                  [](DataCenter& s) {
                    s.activeMode.noiseGates[1].on = 1;
                    s.activeMode.noiseGates[2].standby = true;
                  },
                  make<NoiseMessage>(),
                  "ee0e0722bf0abf0abf0a"
                  "7d"},
        FrameCase{"init carries the local clock 2024-03-05 07:08:09", nothing, make<InitMessage>(),
                  "eef7081007e80305070809"
                  "1f"},
        FrameCase{"rename output 2 to SUB", [](DataCenter& s) { s.outputNames[2] = "SUB"; },
                  make<RenameMessage>(1, 2), "eef40c010253554200000000000000ed"},
        FrameCase{"ack of equal band masks", nothing, make<AckMessage>(0), "eefd02f900f9"},
        FrameCase{"master volume is a signed byte",
                  [](DataCenter& s) { s.activeMode.masterVolume = -7; },
                  make<MasterVolumeMessage>(), "ee0701f9f9"},
        FrameCase{"crossover of channel 2",
                  [](DataCenter& s) {
                    // Frequencies take two bytes and slopes one signed byte: 80 is 0050, -24 is
                    // e8, 5000 is 1388 and -12 is f4.
                    s.activeMode.crossOvers[2] = CrossOverModel{80, -24, 5000, -12};
                  },
                  make<CrossOverMessage>(2),
                  "ee5107020050e81388f4"
                  "c9"},
        FrameCase{"authenticate 123456", nothing, make<AuthenticateMessage>(123456u),
                  "eef009100001e24001000000"
                  "34"},
        FrameCase{"mix mask with an empty slot",
                  [](DataCenter& s) { s.activeMode.mixSources[4] = 255; }, make<MixMaskMessage>(),
                  "eef80600010203ff05"
                  "0a"},
        FrameCase{"mix of the low-level group keeps its numbering",
                  [](DataCenter& s) { s.activeMode.lowLevelInputs[2].phase = 1; },
                  make<MixMessage>(1, 2, 10), "ee0d0401020ae4f1"},
        FrameCase{"reserve 3 checked", nothing, make<Reserve3Message>(true), "eefc010101"}),
    [](const ::testing::TestParamInfo<FrameCase>& info) {
      // Test names may not contain the spaces and signs found in what, so the index is used.
      return "Case" + std::to_string(info.index);
    });

using OutgoingMessageTest = testkit::CoreTest;

// The 36 flags travel in a five-byte mask behind the 36 one-byte values. Band 35 is bit 3 of the
// first mask byte, 0x08, and band 0 is bit 0 of the last. The size is 3 + 36 + 5 + 1 = 45.
TEST_F(OutgoingMessageTest, BandMaskPutsBits39To32First) {
  DataCenter& store = the<DataCenter>();
  store.activeMode.eqBands[6][0].active = 1;
  store.activeMode.eqBands[6][35].active = 1;
  Bytes frame = EqualizerQValueMessage(6).build(the<MessageCenter>().scope());
  ASSERT_EQ(frame.size(), 45u);
  EXPECT_EQ(toHex(ByteView(frame).subspan(3 + 36, 5)), "0800000001");
  EXPECT_EQ(frame[1], 0x76);
}

// The 36 two-byte values fill 72 bytes, and five more follow them: 3 + 72 + 5 + 1 = 81. Band 35
// starts at payload byte 70, where -325 appears as 0xFEBB.
TEST_F(OutgoingMessageTest, WholeChannelMessagesCarryAll36Values) {
  DataCenter& store = the<DataCenter>();
  store.activeMode.eqBands[1][35].gain = -325;
  Bytes gains = EqualizerGainMessage(1).build(the<MessageCenter>().scope());
  ASSERT_EQ(gains.size(), 81u);
  EXPECT_EQ(gains[1], 0x41);
  EXPECT_EQ(gains[3 + 70], 0xFE);
  EXPECT_EQ(gains[3 + 71], 0xBB);
  Bytes frequencies = EqualizerFrequencyMessage(1).build(the<MessageCenter>().scope());
  ASSERT_EQ(frequencies.size(), 81u);
  EXPECT_EQ(toHex(ByteView(frequencies).subspan(3, 6)), "00140019001f");  // 20, 25, 31 Hz
  EXPECT_TRUE(log.capturedContains("MASK: 0"));
}

// The gain changes after the message is constructed, and the frame must carry the new value, 150
// or 0x0096.
TEST_F(OutgoingMessageTest, PayloadIsReadWhenTheFrameIsBuilt) {
  GainMessage message(2, 3);
  the<DataCenter>().activeMode.eqBands[2][3].gain = 150;
  EXPECT_EQ(toHex(message.build(the<MessageCenter>().scope())),
            "eee00402030096"
            "9b");
}

TEST_F(OutgoingMessageTest, EveryCatalogueFrameIsWellFormed) {
  const MessageAddress address = addressForEveryMessage();
  for (const std::string& name : outgoingMessageNames()) {
    std::string error;
    std::unique_ptr<Message> message = makeOutgoingMessage(name, address, error);
    ASSERT_NE(message, nullptr) << name << ": " << error;
    Bytes frame = message->build(the<MessageCenter>().scope());
    EXPECT_EQ(message->name(), name);
    EXPECT_EQ(frame.size(), static_cast<std::size_t>(message->payloadLength()) + 4) << name;
    EXPECT_EQ(frame[0], kAppStartByte) << name;
    EXPECT_EQ(frame[1], message->code()) << name;
    EXPECT_EQ(frame[2], message->payloadLength()) << name;
    // The subspan skips the three leading bytes and leaves out the checksum itself, which is
    // exactly the payload.
    EXPECT_EQ(frame.back(), Message::checksum(ByteView(frame).subspan(3, frame.size() - 4)))
        << name;
  }
}

// A refusal returns null and puts the reason in error. The address is completed step by step:
// first the band is missing, then 36 lies one past the last band.
TEST_F(OutgoingMessageTest, CatalogueRefusesUnknownNamesAndMissingOrBadArguments) {
  std::string error;
  EXPECT_EQ(makeOutgoingMessage("NoSuchMessage", {}, error), nullptr);
  EXPECT_NE(error.find("unknown"), std::string::npos);
  MessageAddress address;
  address.channel = 0;
  EXPECT_EQ(makeOutgoingMessage("GainMessage", address, error), nullptr);
  EXPECT_NE(error.find("--band"), std::string::npos);
  address.band = 36;
  EXPECT_EQ(makeOutgoingMessage("GainMessage", address, error), nullptr);
  EXPECT_NE(error.find("0..35"), std::string::npos);
}

// The log must still show the start of the authentication frame, which proves that sending was
// logged and the password left out of it. The hex strings are the passwords as they stand in a
// payload: 987654 is 0x0F1206 and 123456 is 0x01E240.
TEST_F(OutgoingMessageTest, PasswordNeverReachesTheLog) {
  the<MessageCenter>().sendMessage(AuthenticateMessage(987654));
  the<MessageCenter>().sendMessage(PasswordMessage(123456));
  ASSERT_EQ(transport.frames.size(), 2u);
  EXPECT_TRUE(log.capturedContains("SENDING: eef009"));
  for (const std::string& line : log.captured()) {
    EXPECT_EQ(line.find("0f1206"), std::string::npos) << line;  // 987654
    EXPECT_EQ(line.find("01e240"), std::string::npos) << line;  // 123456
    EXPECT_EQ(line.find("987654"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace orlivo
