/*
 * Checks the frames that write a whole setup to the device, cut into eight slices: 0 to 5 carry
 * one mode each, 6 and 7 the device-wide values. Slices are built from the shared DataCenter and
 * DeviceState, so a test changes these first and builds afterwards. Results are compared with
 * fixed byte offsets and, for whole mode blocks, with a separate dump encoder. The last tests
 * cover the reuse of a built payload, sending, and the device's acknowledgement.
 */
#include "app/protocol/import_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/protocol/dump_layout.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/support/core_fixture.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using testkit::DumpBuilder;
using testkit::v2Frame;
using testkit::variedDeviceState;
using testkit::variedStore;

constexpr std::size_t kFrameHead = 4;  // start byte, two length bytes, header checksum

class ImportMessageTest : public testkit::CoreTest {
 protected:
  // Makes a new message for each call, because a message keeps the payload of its first build and
  // would miss later changes to the store.
  static Bytes frameOf(int slice) {
    return ImportMessage(slice, the<DeviceState>().protocolVersion)
        .build(the<MessageCenter>().scope());
  }
  static Bytes payloadOf(int slice) {
    return ImportMessage(slice, the<DeviceState>().protocolVersion)
        .payload(the<MessageCenter>().scope());
  }
};

TEST_F(ImportMessageTest, ModeSliceFrameOfVersion2) {
  Bytes frame = frameOf(3);
  // 4 head bytes, 3019 payload bytes and a final checksum.
  ASSERT_EQ(frame.size(), 3024u);
  // The length 0x0BCC is 3020, one more than the payload. D1 is the low byte of FA + 0B + CC =
  // 0x1D1. Code 2 and slice 3 open the payload.
  EXPECT_EQ(toHex(ByteView(frame).first(6)), "fa0bccd10203");
  ByteView payload = ByteView(frame).subspan(kFrameHead, frame.size() - 5);
  EXPECT_EQ(frame.back(), Message::checksum(payload));
  EXPECT_EQ(ImportMessage(3, the<DeviceState>().protocolVersion).payloadLength(), 3019);
}

TEST_F(ImportMessageTest, ModeSliceOfVersion1HasNoMixSlotData) {
  the<DeviceState>().protocolVersion = 1;
  Bytes payload = payloadOf(0);
  // 102 bytes fewer than the 3019 of version 2.
  EXPECT_EQ(payload.size(), 2917u);
  EXPECT_EQ(ImportMessage(0, the<DeviceState>().protocolVersion).payloadLength(), 2917);
  EXPECT_EQ(frameOf(0).size(), 2922u);
  // The slice ends with the frequency mix.
  const auto& mix = the<DataCenter>().modes[0].frequencyMix;
  EXPECT_EQ(payload[2914], mix[0]);
  EXPECT_EQ(payload[2916], mix[2]);
}

TEST_F(ImportMessageTest, LevelsAreRoundedToTheNearestQuarterDecibel) {
  struct Case {
    int hundredths;
    std::uint8_t sent;
  };
  // Steps of 25 hundredths, sent as a signed byte: -1037 / 25 = -41.48 becomes -41, which is 0xD7,
  // and -1063 / 25 = -42.52 becomes -43, which is 0xD5. Truncation would turn 1063 into 42 and not
  // 43 (0x2B).
  const Case cases[] = {{-1037, 0xD7}, {-1063, 0xD5}, {-1050, 0xD6}, {-1062, 0xD6},
                        {1063, 0x2B},  {12, 0x00},    {13, 0x01},    {-12, 0x00},
                        {-13, 0xFF},   {0, 0x00},     {2000, 0x50}};
  for (const Case& c : cases) {
    ModeModel& mode = the<DataCenter>().modes[1];
    mode.outputVolumes[0] = c.hundredths;
    mode.eqBands[0][0].gain = c.hundredths;
    Bytes payload = payloadOf(1);
    EXPECT_EQ(payload[2], c.sent) << "volume " << c.hundredths;
    EXPECT_EQ(payload[242], c.sent) << "gain " << c.hundredths;
  }
}

TEST_F(ImportMessageTest, InvertedInputRowStartsWithE4) {
  ModeModel& mode = the<DataCenter>().modes[2];
  mode.highLevelInputs[0].phase = 1;
  mode.highLevelRoutes[0][0] = 100;
  mode.lowLevelInputs[1] = {0, 1};  // unavailable rows go out like any other
  mode.lowLevelRoutes[1][0] = 40;
  Bytes payload = payloadOf(2);
  // The row's first level carries the phase in its top bit: 100 is 0x64, and with 0x80 added it is
  // 0xE4.
  EXPECT_EQ(payload[2555], 0xE4);
  // Rows take 16 bytes, so this is the first level of the second low-level row; its phase is 0 and
  // 40 goes out unchanged.
  EXPECT_EQ(payload[2811 + 16], 40);
}

TEST_F(ImportMessageTest, ModeSliceMirrorsTheDumpModeBlock) {
  // With levels in whole steps and every input available, a mode slice is the dump's mode block
  // behind the code byte, as the independent dump encoder writes it.
  DataCenter store = variedStore(9);
  for (ModeModel& mode : store.modes) {
    for (int g = 0; g < kRouteGroupCount; ++g) {
      for (InputModel& input : mode.inputs(g)) {
        input.unavailable = 0;
      }
    }
  }
  for (int version : {1, 2}) {
    the<DataCenter>() = store;
    // Has to be set before payloadOf(), which takes the protocol version from here.
    the<DeviceState>() = variedDeviceState(version);
    DumpBuilder dump(store, the<DeviceState>());
    Bytes block = dump.payload();
    for (int k = 0; k < kModeCount; ++k) {
      Bytes payload = payloadOf(k);
      ASSERT_EQ(payload.size(), modeBlockBytes(version) + 1) << "version " << version;
      EXPECT_EQ(payload[0], 2);
      // The block ends where the next one starts; for the last mode, modeOffset(kModeCount) has to
      // give the end of the blocks.
      Bytes expected(block.begin() + static_cast<std::ptrdiff_t>(dump.modeOffset(k)),
                     block.begin() + static_cast<std::ptrdiff_t>(dump.modeOffset(k + 1)));
      EXPECT_EQ(Bytes(payload.begin() + 1, payload.end()), expected)
          << "version " << version << " slice " << k;
    }
  }
}

TEST_F(ImportMessageTest, DeviceSlicesCarryTheDeviceWideValues) {
  DataCenter& store = the<DataCenter>();
  store.source = 5;
  store.bluetoothSlave = true;
  store.savedModes = 0x3F;
  store.inputNames[0] = "Front";
  store.outputNames[15] = "低音炮";  // 9 bytes

  Bytes six = payloadOf(6);
  Bytes seven = payloadOf(7);
  ASSERT_EQ(six.size(), 325u);
  EXPECT_EQ(frameOf(6).size(), 330u);
  // Code, slice, source 5, the Bluetooth flag and the saved modes. Names of 10 bytes follow from
  // offset 5, 16 inputs and then 16 outputs, which makes 5 + 320 = 325 bytes.
  EXPECT_EQ(toHex(ByteView(six).first(5)), "020605013f");
  EXPECT_EQ(std::string(six.begin() + 5, six.begin() + 10), "Front");
  EXPECT_EQ(six[10], 0);
  EXPECT_EQ(std::string(six.begin() + 315, six.begin() + 324), "低音炮");
  EXPECT_EQ(six[324], 0);

  EXPECT_EQ(seven[1], 7);
  // With the slice number made equal, the two slices must match in every other byte.
  seven[1] = 6;
  EXPECT_EQ(six, seven);
}

TEST_F(ImportMessageTest, LongNamesAreCutOnACharacterBoundary) {
  DataCenter& store = the<DataCenter>();
  store.inputNames[1] = "ABCDEFGHIJKL";   // 12 bytes
  store.outputNames[0] = "前左高音喇叭";  // 18 bytes: 3 characters fit in 10
  Bytes payload = payloadOf(7);
  ASSERT_EQ(payload.size(), 325u);
  // Twelve bytes are cut to ten and fill the field, leaving no zero at its end.
  EXPECT_EQ(std::string(payload.begin() + 15, payload.begin() + 25), "ABCDEFGHIJ");
  // Three characters take 9 bytes and a fourth would need 12, so the tenth byte stays zero instead
  // of holding a piece of a character.
  EXPECT_EQ(std::string(payload.begin() + 165, payload.begin() + 174), "前左高");
  EXPECT_EQ(payload[174], 0);
}

TEST_F(ImportMessageTest, PayloadIsBuiltOnceAndReused) {
  ImportMessage message(0);
  Bytes first = message.build(the<MessageCenter>().scope());
  // Changed between two builds of one message: the second build repeats the old bytes, and a new
  // message picks up 777.
  the<DataCenter>().modes[0].delays[0] = 777;
  EXPECT_EQ(message.build(the<MessageCenter>().scope()), first);
  EXPECT_NE(
      ImportMessage(0, the<DeviceState>().protocolVersion).build(the<MessageCenter>().scope()),
      first);
}

TEST_F(ImportMessageTest, SentThroughTheMessageCenterAsOneFrame) {
  the<MessageCenter>().sendMessage(ImportMessage(6, the<DeviceState>().protocolVersion));
  ASSERT_EQ(transport.frames.size(), 1u);
  EXPECT_EQ(transport.frames[0], frameOf(6));
}

TEST_F(ImportMessageTest, AcknowledgementPublishesImportWithItsCodeByte) {
  std::vector<int> imports;
  the<BroadcastReceiver>().subscribe(topics::kImport, [&](int v) { imports.push_back(v); });
  // The published value is the code byte 1, not the 0 behind it, and a payload without that second
  // byte is accepted too.
  receive(v2Frame({0x01, 0x00}));
  receive(v2Frame({0x01}));
  EXPECT_EQ(imports, (std::vector<int>{1, 1}));
  EXPECT_TRUE(log.capturedContains("AckMessageV2 1"));
}

}  // namespace
}  // namespace orlivo
