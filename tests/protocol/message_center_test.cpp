/*
 * Pushes raw bytes into the message center in various chunks and checks which frames come out,
 * which are dropped and what stays buffered. Delivery is seen through an observer, losses through
 * a handler, and dump reception through the device's progress and the kInitFinished topic. Time
 * moves only when a test advances the scheduler, which is how an idle link is simulated. After a
 * loss, most tests send one more good frame to show that parsing has recovered.
 */
#include "app/protocol/message_center.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/device/device.h"
#include "app/protocol/dump_layout.h"
#include "app/protocol/message_v2.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tests/support/core_fixture.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// Frames of the processor whose handling is visible: a received InitMessage (code 0) is accepted,
// and the message center's delivery observer sees it.
class MessageCenterTest : public testkit::CoreTest {
 protected:
  MessageCenterTest() {
    // The member initialiser of center has run before this body. Only InitMessage is counted, so a
    // dump passing through does not change delivered().
    center.setDeliveryObserver([this](const Message& message) {
      if (message.name() == "InitMessage") {
        ++_initMessages;
      }
    });
  }

  Bytes initFrame(std::uint8_t fill = 0) const { return testkit::deviceFrame(0, Bytes(8, fill)); }

  int delivered() const { return _initMessages; }

  void receiveInChunks(const Bytes& bytes, std::size_t chunk) {
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      receive(Bytes(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + chunk)));
    }
  }

  MessageCenter& center = the<MessageCenter>();

 private:
  int _initMessages = 0;
};

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

TEST_F(MessageCenterTest, FrameSplitOverChunksIsDeliveredOnceAfterItsLastByte) {
  Bytes frame = initFrame(7);
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
    receive(Bytes{frame[i]});
    EXPECT_EQ(delivered(), 0) << "after byte " << i;
  }
  receive(Bytes{frame.back()});
  EXPECT_EQ(delivered(), 1);
  EXPECT_EQ(center.bufferedBytes(), 0u);
}

TEST_F(MessageCenterTest, TwoFramesInOneChunkAreBothDelivered) {
  receive(join({initFrame(1), initFrame(2)}));
  EXPECT_EQ(delivered(), 2);
}

TEST_F(MessageCenterTest, ChunkNotBeginningWithAStartByteIsDroppedWhole) {
  receive(join({Bytes{0x55, 0x00}, initFrame()}));
  EXPECT_EQ(delivered(), 0) << "a frame inside a bad chunk is dropped with it";
  EXPECT_EQ(center.bufferedBytes(), 0u);
  receive(initFrame());
  EXPECT_EQ(delivered(), 1) << "the next chunk that begins with a start byte is parsed";
}

TEST_F(MessageCenterTest, ApplicationStartByteIsNotADeviceFrame) {
  Bytes echoed = initFrame();
  echoed[0] = kAppStartByte;
  receive(echoed);
  EXPECT_EQ(delivered(), 0);
  EXPECT_EQ(center.bufferedBytes(), 0u);
}

// Each bad frame is complete, so its length still tells the parser where the next one begins. Of
// the seven frames, three are valid init frames: two between the bad ones and one in a later
// chunk.
TEST_F(MessageCenterTest, BadFramesAreDiscardedAndLaterFramesStillArrive) {
  Bytes badChecksum = initFrame(3);
  badChecksum.back() ^= 0xFF;
  Bytes unknownCode = testkit::deviceFrame(0x42, Bytes{1, 2, 3});
  Bytes badBody = testkit::v2Frame(Bytes{1, 9, 9});
  badBody.back() ^= 0x01;
  Bytes unknownV2 = testkit::v2Frame(Bytes{0x77, 1, 2});

  receive(join({badChecksum, initFrame(), unknownCode, initFrame(), badBody, unknownV2}));
  receive(initFrame());
  EXPECT_EQ(delivered(), 3);
  EXPECT_TRUE(log.capturedContains("checksum error: "));
  EXPECT_TRUE(log.capturedContains("v2: payload checksum  != "));
  EXPECT_EQ(center.bufferedBytes(), 0u);
}

TEST_F(MessageCenterTest, V2HeaderWithBadChecksumIsNeverTrustedForItsLength) {
  // Header claims 0x1000 bytes; its checksum is wrong, so it must not make us wait for them.
  Bytes header{kV2StartByte, 0x10, 0x00, 0x00, 0x00};
  receive(header);
  EXPECT_TRUE(log.capturedContains("v2: head checksum !="));
  receive(initFrame());
  EXPECT_EQ(delivered(), 1);
}

TEST_F(MessageCenterTest, V2HeaderClaimingTheLongestFrameWaitsOnlyUntilTheLinkIsIdle) {
  int l = 0xFFFF;  // the longest body a header can describe, far beyond any message
  Bytes header{kV2StartByte, static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l)};
  // The header checksum covers the start byte and both length bytes, so it is computed before the
  // code byte is appended. The five bytes then form a valid header plus the first byte of the
  // body.
  header.push_back(Message::checksum(header));
  header.push_back(0);
  receive(header);
  EXPECT_EQ(center.bufferedBytes(), header.size());
  scheduler.advance(kStaleFrameTimeoutMs);
  EXPECT_EQ(center.bufferedBytes(), 0u);
  receive(initFrame());
  EXPECT_EQ(delivered(), 1);
}

TEST_F(MessageCenterTest, DumpWithBytesAfterTheCurrentModeInitialisesTheDevice) {
  Device& device = the<Device>();
  DataCenter sent = testkit::variedStore(5);
  Bytes payload = testkit::DumpBuilder(sent, testkit::variedDeviceState(2)).payload();
  for (std::uint8_t extra : {0x01, 0x02, 0x03}) {
    payload.push_back(extra);
  }
  receiveInChunks(testkit::v2Frame(payload), 20);
  EXPECT_TRUE(device.initialized());
  EXPECT_TRUE(the<DataCenter>().modes == sent.modes);
  EXPECT_EQ(center.bufferedBytes(), 0u);
}

// Without clear(), the new frame would be appended to the five old bytes and read as the rest of
// the old frame.
TEST_F(MessageCenterTest, ClearDropsAPartialFrameSoTheNextConnectionStartsClean) {
  Bytes frame = initFrame();
  receive(Bytes(frame.begin(), frame.begin() + 5));
  center.clear();
  receive(initFrame());
  EXPECT_EQ(delivered(), 1);
}

// A frame of the parameter dump's size (code 0) streamed in chunks.
class DumpProgressTest : public MessageCenterTest {
 protected:
  DumpProgressTest() {
    the<Device>().initProgressChanges().addListener(
        [this] { progress.push_back(the<Device>().initProgress()); });
    the<BroadcastReceiver>().subscribe(topics::kInitFinished, [this](int) { ++finished; });
    // The filler only gives the frame its size, with code 0 in front. The tests using it look at
    // progress, completion and buffering, not at the stored values.
    Bytes payload(dumpPayloadBytes(2), 0x5A);
    payload[0] = 0;
    dump = testkit::v2Frame(payload);
  }

  Bytes dump;
  std::vector<double> progress;
  int finished = 0;
};

// The chunk count is rounded up. With a payload of 18495 bytes the frame has 18500, which makes
// 925 chunks, and the first report is 20 / 18500. The last report is compared exactly, because
// completion must give 1.0 and not a value close to it.
TEST_F(DumpProgressTest, ProgressFollowsEveryChunkAndEndsAtExactlyOne) {
  ASSERT_EQ(dump.size(), dumpPayloadBytes(2) + 5);
  receiveInChunks(dump, 20);
  std::size_t chunks = (dump.size() + 19) / 20;
  ASSERT_EQ(progress.size(), chunks) << "one report per chunk";
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
    EXPECT_DOUBLE_EQ(progress[i], static_cast<double>((i + 1) * 20) / dump.size());
  }
  EXPECT_EQ(progress.back(), 1.0);
  EXPECT_EQ(finished, 1);
}

// The last chunk brings 7 bytes of the dump and a whole init frame. Dividing everything received
// by the dump's size would give more than 1, so the surplus must not be counted.
TEST_F(DumpProgressTest, BytesOfTheNextFrameInTheLastChunkDoNotPushProgressPastOne) {
  Bytes tail(dump.end() - 7, dump.end());
  Bytes head(dump.begin(), dump.end() - 7);
  receive(head);
  receive(join({tail, initFrame()}));
  EXPECT_EQ(the<Device>().initProgress(), 1.0);
  EXPECT_EQ(finished, 1);
  for (double p : progress) {
    EXPECT_LE(p, 1.0);
  }
  EXPECT_EQ(delivered(), 1) << "the frame after the dump is still delivered";
}

// Three dumps arrive back to back, and the buffer is measured after each chunk. If finished frames
// were not removed, it would grow past the size of one dump in the second round.
TEST_F(DumpProgressTest, BufferStaysBoundedWhateverArrives) {
  std::size_t largest = 0;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t at = 0; at < dump.size(); at += 20) {
      receive(Bytes(dump.begin() + at, dump.begin() + std::min(dump.size(), at + 20)));
      largest = std::max(largest, center.bufferedBytes());
    }
  }
  EXPECT_LE(largest, dump.size());
  EXPECT_EQ(finished, 3);
}

}  // namespace
}  // namespace orlivo

namespace orlivo {
namespace {

// The limit is inclusive: one millisecond before it the four header bytes are still held, and
// exactly at it they are dropped.
TEST_F(MessageCenterTest, UnfinishedFrameIsDiscardedAfterTheLinkWasIdle) {
  // A header announcing a long frame, then silence: the next frame must not be swallowed.
  Bytes header{kV2StartByte, 0x00, 0x40};
  header.push_back(Message::checksum(header));
  receive(header);
  scheduler.advance(kStaleFrameTimeoutMs - 1);
  EXPECT_EQ(center.bufferedBytes(), 4u) << "bytes still arriving in time are kept";
  scheduler.advance(1);
  EXPECT_EQ(center.bufferedBytes(), 0u);
  receive(initFrame());
  EXPECT_EQ(delivered(), 1);
}

// Each gap is 100 ms below the limit, but the gaps together far exceed it. The frame survives only
// because the idle time is counted from the latest bytes, not from the first.
TEST_F(MessageCenterTest, SteadyStreamIsNeverTakenForStale) {
  Bytes frame = initFrame();
  for (std::uint8_t b : frame) {
    scheduler.advance(kStaleFrameTimeoutMs - 100);
    receive(Bytes{b});
  }
  EXPECT_EQ(delivered(), 1);
  EXPECT_EQ(scheduler.pendingCount(), 0u) << "nothing left to watch once the frame is complete";
}

}  // namespace
}  // namespace orlivo

namespace orlivo {
namespace {

// What a discarded frame was, as the device model hears it: each way of losing a frame, and a
// frame whose code had not arrived yet.
struct LostCase {
  const char* name;
  Bytes received;  // then the radio stays silent past the stale-frame limit
  std::uint8_t startByte;
  // Empty when the frame was lost before its code byte arrived.
  std::optional<int> code;
};

class LostFrameTest : public testkit::CoreTest, public ::testing::WithParamInterface<LostCase> {};

Bytes spoiled(Bytes frame) {
  frame.back() ^= 0xFF;
  return frame;
}

Bytes firstBytes(const Bytes& frame, std::size_t n) {
  return Bytes(frame.begin(), frame.begin() + n);
}

// A bad checksum is noticed on receipt, a cut frame only once the limit has passed. Time is
// advanced in both cases, so the size check also proves that a frame already reported is not
// reported again by the timeout.
TEST_P(LostFrameTest, IsReportedWithItsCodeWhenItArrived) {
  std::vector<MessageCenter::LostFrame> lost;
  MessageCenter& center = the<MessageCenter>();
  center.setLostFrameHandler([&](const MessageCenter::LostFrame& l) { lost.push_back(l); });
  receive(GetParam().received);
  scheduler.advance(kStaleFrameTimeoutMs);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].startByte, GetParam().startByte);
  EXPECT_EQ(lost[0].code, GetParam().code);
  // The handler refers to the local vector, so it is removed before that vector goes out of scope.
  center.setLostFrameHandler(nullptr);
}

const Bytes kDescription = testkit::deviceFrame(9, Bytes(64, 0x41));
const Bytes kDump = testkit::v2Frame(Bytes(100, 0));

// A device frame has its code right behind the start byte, so 20 bytes are enough to report code
// 9. In a V2 frame the code is the first body byte, after the start byte, two length bytes and the
// header checksum. Four bytes of kDump therefore give no code, while 40 bytes give code 0.
INSTANTIATE_TEST_SUITE_P(
    Ways, LostFrameTest,
    ::testing::Values(
        LostCase{"DescriptionCutBySilence", firstBytes(kDescription, 20), kDeviceStartByte, 9},
        LostCase{"DescriptionWithBadChecksum", spoiled(kDescription), kDeviceStartByte, 9},
        LostCase{"DumpCutBySilence", firstBytes(kDump, 40), kV2StartByte, 0},
        LostCase{"DumpWithBadChecksum", spoiled(kDump), kV2StartByte, 0},
        LostCase{"OnlyTheStartByte", Bytes{kDeviceStartByte}, kDeviceStartByte, std::nullopt},
        LostCase{"V2HeaderWithoutItsCode", firstBytes(kDump, 4), kV2StartByte, std::nullopt}),
    [](const ::testing::TestParamInfo<LostCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orlivo
