/*
 * Feeds generated parameter dumps through the receive path and checks what they leave in
 * DataCenter and DeviceState. DumpBuilder turns a store and a device state into a payload, a test
 * patches it where needed, and v2Frame then wraps it in a frame. The fixture records three
 * broadcast topics in arrival order, which separates a dump that was applied from one that was
 * merely received. A dump must be applied whole or leave both stores as they were.
 */
#include "app/protocol/load_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/device/device.h"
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

// Offsets inside a mode block and the tail, for patching generated dumps.
constexpr std::size_t kVolumes = 1;
// Gains lie channel by channel, 36 bands of one byte each, so channel 1 band 3 is at 241 + 36 + 3
// = 280 within the block.
constexpr std::size_t kGains = 241;
constexpr std::size_t kHighRoutes = 2554;

class LoadMessageTest : public testkit::CoreTest {
 protected:
  LoadMessageTest() : device(the<Device>()) {
    for (const char* topic : {topics::kConnection, topics::kDataUpdated, topics::kInitFinished}) {
      std::string name = topic;
      the<BroadcastReceiver>().subscribe(topic,
                                         [this, name](int v) { published.emplace_back(name, v); });
    }
  }

  // The store a complete dump of `sent` must produce: the sent values with the current mode
  // selected, solos as they were.
  static DataCenter expectedAfter(DataCenter sent) {
    sent.selectMode(sent.activeModeIndex);
    return sent;
  }

  // Expects the connection topic and then the data topic, once each. kInitFinished is filtered out
  // because it reports that a frame has arrived, not that its contents were applied.
  void expectAppliedTopics() {
    using Topic = std::pair<std::string, int>;
    std::vector<Topic> applied;
    std::copy_if(published.begin(), published.end(), std::back_inserter(applied),
                 [](const Topic& t) { return t.first != topics::kInitFinished; });
    EXPECT_EQ(applied, (std::vector<Topic>{
                           {topics::kConnection, static_cast<int>(ConnectionStage::kInitialised)},
                           {topics::kDataUpdated, kNoTopicValue}}));
  }

  int count(const char* topic) const {
    return static_cast<int>(std::count_if(published.begin(), published.end(),
                                          [&](const auto& t) { return t.first == topic; }));
  }

  // The last piece is shorter when the size is no multiple of chunk: 45 bytes by 20 arrive as 20,
  // 20 and 5. chunk must be above zero, or the loop would not advance.
  void receiveInChunks(const Bytes& frame, std::size_t chunk) {
    for (std::size_t at = 0; at < frame.size(); at += chunk) {
      std::size_t n = std::min(chunk, frame.size() - at);
      receive(Bytes(frame.begin() + at, frame.begin() + at + n));
    }
  }

  Device& device;
  std::vector<std::pair<std::string, int>> published;
};

TEST_F(LoadMessageTest, Version2DumpFillsEveryField) {
  DataCenter sent = variedStore(1);
  DeviceState state = variedDeviceState(2);
  DumpBuilder dump(sent, state);
  ASSERT_EQ(dump.payload().size(), 18495u);

  receive(dump.frame());

  EXPECT_TRUE(the<DataCenter>() == expectedAfter(sent));
  EXPECT_EQ(the<DeviceState>(), state);
  EXPECT_TRUE(device.initialized());
  expectAppliedTopics();
}

// A version 1 dump is 613 bytes shorter than a version 2 one, and the masks, mix fields and
// reserve flags must keep what the store held before. Some of them get distinctive values first,
// so that keeping them can be told from resetting them to defaults.
TEST_F(LoadMessageTest, Version1DumpKeepsMasksMixFieldsAndReserveFlags) {
  DataCenter& store = the<DataCenter>();
  store.masks[3] = 0x00F0;
  store.reserveFlags = {false, true, false};
  store.modes[2].mixSources = {9, 9, 9, 9, 9, 9};
  DataCenter before = store;

  DataCenter sent = variedStore(2);
  DumpBuilder dump(sent, variedDeviceState(1));
  ASSERT_EQ(dump.payload().size(), 17882u);
  receive(dump.frame());

  DataCenter expected = sent;
  expected.masks = before.masks;
  expected.reserveFlags = before.reserveFlags;
  // The kept mix fields go in before expectedAfter selects the mode, so that the expected active
  // mode comes from the merged modes.
  for (int k = 0; k < kModeCount; ++k) {
    expected.modes[k].mixSources = before.modes[k].mixSources;
    expected.modes[k].mixRoutes = before.modes[k].mixRoutes;
    expected.modes[k].mixInputs = before.modes[k].mixInputs;
  }
  EXPECT_TRUE(store == expectedAfter(expected));
  EXPECT_EQ(store.activeModeIndex, sent.activeModeIndex);
  EXPECT_EQ(the<DeviceState>().protocolVersion, 1);
  expectAppliedTopics();
}

// Levels travel in steps of 25: -250 becomes -10, or 0xF6, and 1200 becomes 48, or 0x30. A route
// byte has the phase in its top bit, so 100 with the phase set is 0xE4. Sixteen bytes of 255 mark
// an input whose second InputModel field is 1; they decode to zero routes and phase 0 although
// their top bits are set. The payload is asserted before it is sent, so a builder error is not
// mistaken for a decoding error.
TEST_F(LoadMessageTest, LevelsAndRouteBytesAreDecoded) {
  DataCenter sent = variedStore(3);
  sent.modes[0].outputVolumes[2] = -250;
  sent.modes[0].eqBands[1][3].gain = 1200;
  sent.modes[0].highLevelInputs[5] = {0, 1};
  sent.modes[0].highLevelRoutes[5].fill(0);
  sent.modes[0].highLevelInputs[6] = {1, 0};
  sent.modes[0].highLevelRoutes[6].fill(30);
  sent.modes[0].highLevelRoutes[6][15] = 100;
  DumpBuilder dump(sent, variedDeviceState(2));
  Bytes payload = dump.payload();
  std::size_t base = dump.modeOffset(0);
  ASSERT_EQ(payload[base + kVolumes + 2], 0xF6);
  ASSERT_EQ(payload[base + kGains + 36 + 3], 0x30);
  ASSERT_TRUE(std::all_of(payload.begin() + base + kHighRoutes + 5 * 16,
                          payload.begin() + base + kHighRoutes + 6 * 16,
                          [](std::uint8_t b) { return b == 255; }));
  ASSERT_EQ(payload[base + kHighRoutes + 6 * 16 + 15], 0xE4);
  // An earlier byte of the row without the phase bit does not decide the input's phase.
  payload[base + kHighRoutes + 6 * 16] = 30;

  receive(v2Frame(payload));

  const ModeModel& mode = the<DataCenter>().modes[0];
  EXPECT_EQ(mode.outputVolumes[2], -250);
  EXPECT_EQ(mode.eqBands[1][3].gain, 1200);
  EXPECT_EQ(mode.highLevelRoutes[5], RouteRow{});
  EXPECT_EQ(mode.highLevelInputs[5], (InputModel{0, 1}));
  EXPECT_EQ(mode.highLevelRoutes[6][15], 100);
  EXPECT_EQ(mode.highLevelRoutes[6][0], 30);
  EXPECT_EQ(mode.highLevelInputs[6], (InputModel{1, 0}));
}

// Payload bytes 6 to 12 hold a two-byte year, high byte first, then month, day, hour, minute and
// second: 07e7 is 2023 and 1a is 26. The second dump has no date and must leave the first one
// standing.
TEST_F(LoadMessageTest, ActivationDateIsReplacedOnlyWhenTheYearIsSet) {
  DeviceState state = variedDeviceState(2);
  DumpBuilder dated(DataCenter{}, state);
  Bytes payload = dated.payload();
  EXPECT_EQ(toHex(Bytes(payload.begin() + 6, payload.begin() + 13)), "07e7041a0a1e00");
  receive(v2Frame(payload));
  EXPECT_EQ(the<DeviceState>().activationTime, (LocalDateTime{2023, 4, 26, 10, 30, 0}));

  state.activationTime.reset();
  DumpBuilder undated(DataCenter{}, state);
  receive(undated.frame());
  EXPECT_EQ(the<DeviceState>().activationTime, (LocalDateTime{2023, 4, 26, 10, 30, 0}));
  // Two connection topics prove that the undated dump was applied; a rejected one would have kept
  // the date too.
  EXPECT_EQ(count(topics::kConnection), 2);
}

// Bytes 2 and 3 form one word, high byte first. Bit 0 makes routing editable and bit 2 links the
// channels, so 0x0004 only links. 0xFFFA has every bit set but these two, and 0x0100 would turn
// routing on if the bytes were swapped.
TEST_F(LoadMessageTest, FlagsWordSetsRoutingAndLinking) {
  struct Case {
    std::uint8_t high;
    std::uint8_t low;
    bool routingEditable;
    bool channelsLinked;
  };
  const Case cases[] = {{0x00, 0x05, true, true},
                        {0x01, 0x00, false, false},
                        {0x00, 0x04, false, true},
                        {0xFF, 0xFA, false, false}};
  Bytes payload = DumpBuilder(DataCenter{}, variedDeviceState(2)).payload();
  for (const Case& c : cases) {
    payload[2] = c.high;
    payload[3] = c.low;
    receive(v2Frame(payload));
    EXPECT_EQ(the<DeviceState>().routingEditable, c.routingEditable) << int(c.low);
    EXPECT_EQ(the<DeviceState>().channelsLinked, c.channelsLinked) << int(c.low);
  }
}

// Both outputs of a pair take the number sent for the even one: output 5 reads 10 + 5 / 2 = 12,
// the value set for output 4.
TEST_F(LoadMessageTest, ValidBandNumbersArePerPair) {
  DataCenter sent;
  for (int p = 0; p < 8; ++p) {
    sent.eqValidNumbers[2 * p] = 10 + p;
  }
  receive(DumpBuilder(sent, variedDeviceState(2)).frame());
  const auto& valid = the<DataCenter>().eqValidNumbers;
  for (int o = 0; o < kOutputCount; ++o) {
    EXPECT_EQ(valid[o], 10 + o / 2) << "output " << o;
  }
}

TEST_F(LoadMessageTest, BytesAfterTheCurrentModeAreIgnored) {
  // A version-1 dump leaves room below the largest frame the message center accepts.
  DataCenter sent = variedStore(4);
  Bytes payload = DumpBuilder(sent, variedDeviceState(1)).payload();
  payload.insert(payload.end(), {1, 2, 3});
  // The current mode is read at its own position, not as the last byte of the payload, which is 3
  // here.
  receive(v2Frame(payload));
  EXPECT_EQ(the<DataCenter>().activeModeIndex, sent.activeModeIndex);
  const ModeModel& active = the<DataCenter>().activeMode;
  EXPECT_EQ(active.eqBands, sent.modes[sent.activeModeIndex].eqBands);
  EXPECT_EQ(active.frequencyMix, sent.modes[sent.activeModeIndex].frequencyMix);
  expectAppliedTopics();
}

// A dump that cannot be read completely changes nothing and announces nothing.
struct BadDump {
  const char* what;
  // Damages the bare payload in place, with the builder supplying offsets. The frame is built
  // afterwards, so its checksums match and the dump's contents cause the rejection.
  void (*spoil)(Bytes& payload, const DumpBuilder& dump);
};

class BadDumpTest : public LoadMessageTest, public ::testing::WithParamInterface<BadDump> {};

TEST_P(BadDumpTest, LeavesStoreAndDeviceUnchanged) {
  DataCenter& store = the<DataCenter>();
  store.activeMode.masterVolume = -7;  // unsaved edits survive too
  DataCenter before = store;
  DeviceState stateBefore = the<DeviceState>();

  DumpBuilder dump(variedStore(5), variedDeviceState(2));
  Bytes payload = dump.payload();
  GetParam().spoil(payload, dump);
  receive(v2Frame(payload));

  EXPECT_TRUE(store == before);
  EXPECT_EQ(the<DeviceState>(), stateBefore);
  EXPECT_FALSE(device.initialized());
  EXPECT_EQ(count(topics::kConnection), 0);
  EXPECT_EQ(count(topics::kDataUpdated), 0);
  EXPECT_TRUE(log.capturedContains("LoadMessage receive failed"));
}

// EndsInsideModeBlock leaves modes 0 to 2 complete, and even those must not reach the store.
// Version1LengthWithVersion2Byte shows that a length fitting version 1 does not override the
// version byte. MalformedOutputName plants 0xFF, which cannot occur in UTF-8. The last two keep
// the full length and put an index out of range in the final byte.
INSTANTIATE_TEST_SUITE_P(
    Dumps, BadDumpTest,
    ::testing::Values(
        BadDump{"EndsBeforeCurrentMode", [](Bytes& p, const DumpBuilder&) { p.pop_back(); }},
        BadDump{"EndsInsideModeBlock",
                [](Bytes& p, const DumpBuilder& d) { p.resize(d.modeOffset(3) + 100); }},
        BadDump{"EndsInsideHeader", [](Bytes& p, const DumpBuilder&) { p.resize(40); }},
        BadDump{"Version1LengthWithVersion2Byte",
                [](Bytes& p, const DumpBuilder&) { p.resize(17882); }},
        BadDump{"MalformedOutputName",
                [](Bytes& p, const DumpBuilder& d) { p[d.tailOffset() + 163 + 30] = 0xFF; }},
        BadDump{"CurrentModeSix", [](Bytes& p, const DumpBuilder&) { p.back() = 6; }},
        BadDump{"CurrentMode255", [](Bytes& p, const DumpBuilder&) { p.back() = 255; }}),
    [](const ::testing::TestParamInfo<BadDump>& info) { return info.param.what; });

TEST_F(LoadMessageTest, TruncatedDumpFrameLeavesDeviceUninitialised) {
  // The frame's own length says it is shorter than a dump: it arrives whole and is rejected.
  DataCenter before = the<DataCenter>();
  Bytes payload = DumpBuilder(variedStore(6), variedDeviceState(2)).payload();
  payload.resize(payload.size() / 2);
  Bytes frame = v2Frame(payload);
  receiveInChunks(frame, 20);
  EXPECT_TRUE(the<DataCenter>() == before);
  EXPECT_FALSE(device.initialized());
  // Progress measures received bytes against the length in the frame's header, so it reaches 1
  // even though the dump is then rejected.
  EXPECT_DOUBLE_EQ(device.initProgress(), 1.0);
}

// The parameter is the chunk size in bytes; 0 stands for the whole frame in one piece.
class ChunkedDumpTest : public LoadMessageTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChunkedDumpTest, GivesTheSameStoreWhateverTheChunkSize) {
  DataCenter sent = variedStore(7);
  Bytes frame = DumpBuilder(sent, variedDeviceState(2)).frame();
  std::vector<double> progress;
  device.initProgressChanges().addListener([&] { progress.push_back(device.initProgress()); });

  std::size_t chunk = GetParam() == 0 ? frame.size() : static_cast<std::size_t>(GetParam());
  receiveInChunks(frame, chunk);

  EXPECT_TRUE(the<DataCenter>() == expectedAfter(sent));
  EXPECT_DOUBLE_EQ(device.initProgress(), 1.0);
  EXPECT_EQ(count(topics::kInitFinished), 1);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(device.initialized());
  // The dump finishes before it is applied.
  EXPECT_EQ(published.front().first, topics::kInitFinished);
  expectAppliedTopics();
}

INSTANTIATE_TEST_SUITE_P(Chunks, ChunkedDumpTest, ::testing::Values(1, 20, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("Whole")
                                                  : std::to_string(info.param) + "Bytes";
                         });

// The last 30 bytes hold the end of the dump and the reply behind it, so one receive call must
// finish the first frame and go on to the second. The reply shows up as a single kAuthenticate
// topic with value 0.
TEST_F(LoadMessageTest, DumpFollowedByAnotherFrameInTheLastChunk) {
  DataCenter sent = variedStore(8);
  Bytes bytes = DumpBuilder(sent, variedDeviceState(2)).frame();
  Bytes reply = testkit::deviceFrame(0xF6, {1, 0, 0});
  bytes.insert(bytes.end(), reply.begin(), reply.end());
  std::vector<int> authenticate;
  the<BroadcastReceiver>().subscribe(topics::kAuthenticate,
                                     [&](int v) { authenticate.push_back(v); });

  receive(Bytes(bytes.begin(), bytes.end() - 30));
  receive(Bytes(bytes.end() - 30, bytes.end()));

  EXPECT_DOUBLE_EQ(device.initProgress(), 1.0);
  EXPECT_EQ(count(topics::kInitFinished), 1);
  EXPECT_TRUE(the<DataCenter>() == expectedAfter(sent));
  EXPECT_EQ(authenticate, std::vector<int>{0});
}

}  // namespace
}  // namespace orlivo
