/*
 * Drives the Bluetooth LE link against a scripted plug-in and a hand-advanced clock, so every
 * write, pause and published stage can be checked exactly. Outgoing frames pass through sendData,
 * wait in a queue and leave as writeValue requests of at most 20 bytes, 10 time units apart.
 * Incoming plug-in events move the connection through its stages or feed received bytes to the
 * MessageCenter. A test has to connect first, because a frame sent without a device is dropped,
 * and then run the scheduler, because only the first chunk leaves inside sendData.
 */
#include "app/ble/bluetooth_le_communicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/protocol/message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "tests/ble/fake_ble_plugin.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using testkit::FakeBlePlugin;

// Finding this service is what makes the link ask for notifications; other services found beside
// it trigger no request.
const char* const kService = "0000ae00-0000-1000-8000-00805f9b34fb";
const char* const kNotify = "0000ae02-0000-1000-8000-00805f9b34fb";

// A uniform fill lets a test tell from any single byte which frame a chunk came from.
Bytes frameOfLength(std::size_t n, std::uint8_t fill) { return Bytes(n, fill); }

// An application v1 frame with the given code and payload.
Bytes appFrame(std::uint8_t code, const Bytes& payload) {
  // Layout is start byte, code, payload length, payload, checksum over the payload alone. The
  // length is one byte, so a payload must stay within 255 bytes. Two payload bytes therefore make
  // a frame of 6.
  Bytes frame{kAppStartByte, code, static_cast<std::uint8_t>(payload.size())};
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.push_back(Message::checksum(payload));
  return frame;
}

Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// The link over a scripted plug-in. Requests and topic values go into one ordered trace, and
// every written chunk is kept with the time it was written.
class BluetoothLECommunicatorTest : public testkit::CoreTest {
 protected:
  // Members are initialised in declaration order, so the plug-in is listening on the messenger
  // before the link is fetched.
  BluetoothLECommunicatorTest()
      : plugin(context.get<ChannelMessenger>()), link(the<BluetoothLECommunicator>()) {
    plugin.onRequest = [this](const std::string& method, const ChannelValue& arguments) {
      trace.push_back(method);
      if (method == "writeValue") {
        writeTimes.push_back(scheduler.now());
      }
      (void)arguments;
    };
    // Stages share the trace with the requests, so one comparison also proves which came first.
    the<BroadcastReceiver>().subscribe(topics::kConnection, [this](int value) {
      trace.push_back("topic " + std::to_string(value));
    });
  }

  // Performs both halves of a connection: the request, then the plug-in's report. It leaves
  // entries in the trace and requests behind, so tests that count from zero clear them afterwards.
  void connectDevice(const std::string& id = "D1") {
    link.connect(id);
    plugin.sendConnection(id, "connected");
  }

  FakeBlePlugin plugin;
  BluetoothLECommunicator& link;
  std::vector<std::string> trace;
  std::vector<std::int64_t> writeTimes;
};

// Nothing here registers the link; fetching it in the fixture's constructor has to be enough.
TEST_F(BluetoothLECommunicatorTest, RegistersItselfAsTheTransport) {
  EXPECT_EQ(the<CurrentTransport>().target(), &link);
}

TEST_F(BluetoothLECommunicatorTest, ConnectionSequenceAnnouncesEachStep) {
  link.connect("D1");
  plugin.sendConnection("D1", "connected");
  plugin.send({{"ServiceState", "discovered"},
               {"deviceId", "D1"},
               {"services", ChannelList{"00001800-0000-1000-8000-00805f9b34fb", kService}}});
  plugin.send({{"type", "Notifiable"}, {"state", "ready"}, {"characteristic", kNotify}});
  // Stage 1 is published before services are requested, and stage 2 only once notifications are
  // ready. The list holds two services, yet setNotifiable appears once, for kService.
  EXPECT_EQ(trace, (std::vector<std::string>{"connect", "topic 1", "discoverServices",
                                             "setNotifiable", "topic 2"}));
  EXPECT_EQ(plugin.requestsOf("discoverServices")[0].arguments.at("deviceId").asString(), "D1");
  EXPECT_EQ(plugin.requestsOf("setNotifiable")[0].arguments.at("deviceId").asString(), "D1");
  EXPECT_TRUE(log.capturedContains("*** 0000ae00-0000-1000-8000-00805f9b34fb"));
}

TEST_F(BluetoothLECommunicatorTest, NotifiableNotReadyPublishesNothing) {
  connectDevice();
  trace.clear();
  plugin.send({{"type", "Notifiable"}, {"state", "error"}, {"characteristic", kNotify}});
  EXPECT_TRUE(trace.empty());
}

TEST_F(BluetoothLECommunicatorTest, ChunksFramesIntoTwentyBytesWithGaps) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> chunks;
  };
  // The cases sit on the chunk boundary: 20 bytes fill one chunk exactly, 21 spill one byte into a
  // second, and 81 give four full chunks plus one byte.
  const std::vector<Case> cases = {{1, {1}}, {20, {20}}, {21, {20, 1}}, {81, {20, 20, 20, 20, 1}}};
  connectDevice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    plugin.requests.clear();
    writeTimes.clear();
    Bytes frame(c.length);
    for (std::size_t i = 0; i < c.length; ++i) {
      // Each byte equals its index, and no length passes 256, so a lost, repeated or swapped chunk
      // changes the joined result.
      frame[i] = static_cast<std::uint8_t>(i);
    }
    link.sendData(frame);
    scheduler.runAll();
    std::vector<Bytes> chunks = plugin.writtenChunks();
    std::vector<std::size_t> sizes;
    Bytes joined;
    for (const Bytes& chunk : chunks) {
      sizes.push_back(chunk.size());
      joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(sizes, c.chunks);
    EXPECT_EQ(joined, frame);
    for (std::size_t i = 1; i < writeTimes.size(); ++i) {
      // The bound is a minimum: chunks may be further apart but never closer than 10.
      EXPECT_GE(writeTimes[i] - writeTimes[i - 1], 10);
    }
    EXPECT_FALSE(link.busy());
  }
}

TEST_F(BluetoothLECommunicatorTest, FramesSentTogetherAreWrittenWholeAndInOrder) {
  connectDevice();
  // At 20 bytes a chunk the three frames need 3, 2 and 1 writes, which gives the six owners
  // expected below.
  link.sendData(frameOfLength(45, 0xA1));
  link.sendData(frameOfLength(30, 0xB2));
  link.sendData(frameOfLength(5, 0xC3));
  // Only the first chunk goes out at once; the rest wait for the gaps.
  EXPECT_EQ(plugin.writtenChunks().size(), 1u);
  // The frame being written has left the queue, so only the second and third are counted.
  EXPECT_EQ(link.queuedFrames(), 2u);
  scheduler.runAll();
  std::vector<Bytes> chunks = plugin.writtenChunks();
  std::vector<std::uint8_t> owners;
  for (const Bytes& chunk : chunks) {
    for (std::uint8_t b : chunk) {
      EXPECT_EQ(b, chunk[0]) << "a chunk mixes two frames";
    }
    owners.push_back(chunk[0]);
  }
  EXPECT_EQ(owners, (std::vector<std::uint8_t>{0xA1, 0xA1, 0xA1, 0xB2, 0xB2, 0xC3}));
  // The next frame starts only after the pause that follows the previous frame's last chunk.
  ASSERT_EQ(writeTimes.size(), 6u);
  // Index 2 is the last chunk of the first frame and index 3 the first chunk of the second, so the
  // pause between frames equals the one inside a frame.
  EXPECT_EQ(writeTimes[3] - writeTimes[2], 10);
  EXPECT_FALSE(link.busy());
}

TEST_F(BluetoothLECommunicatorTest, NewerFrameOfAWaitingParameterReplacesItInPlace) {
  connectDevice();
  // With 8 bytes this frame fits one chunk and is written at once, yet it still occupies the
  // writer until the following pause ends.
  const Bytes writing = appFrame(0xE0, {0, 5, 0x00, 0x01});  // gain of output 0, band 5
  const Bytes gain1 = appFrame(0xE0, {0, 5, 0x00, 0x02});
  const Bytes mute = appFrame(0x03, {2, 1});
  const Bytes save = appFrame(0xF3, {1});
  const Bytes gain2 = appFrame(0xE0, {0, 5, 0x00, 0x03});
  const Bytes otherBand = appFrame(0xE0, {0, 6, 0x00, 0x03});
  const Bytes mute2 = appFrame(0x03, {2, 0});
  const Bytes gain3 = appFrame(0xE0, {0, 5, 0x00, 0x04});
  // Step by step: gain1, mute and save wait; gain2 takes gain1's place; the second save is
  // appended; otherBand is appended because its second payload byte is 6, not 5; mute2 takes
  // mute's place; gain3 takes gain2's.
  for (const Bytes* frame :
       {&writing, &gain1, &mute, &save, &gain2, &save, &otherBand, &mute2, &gain3}) {
    link.sendData(*frame);
  }
  // The frame being written is never replaced, so the first newer gain waits behind it; later
  // gains and mutes take the waiting one's place; the two saves both stay.
  EXPECT_EQ(link.waitingFrames(), (std::vector<Bytes>{gain3, mute2, save, save, otherBand}));
  scheduler.runAll();
  EXPECT_EQ(joined(plugin.writtenChunks()), joined({writing, gain3, mute2, save, save, otherBand}));
  EXPECT_FALSE(link.busy());
}

TEST_F(BluetoothLECommunicatorTest, FramesThatMustAllArriveAreNeverReplaced) {
  connectDevice();
  // Keeps the writer occupied, so that all later frames stay in the queue where they can be
  // inspected.
  link.sendData(appFrame(0x05, {1}));  // being written
  // Frames come in pairs with the same code, some identical and some differing in payload. Neither
  // kind may be merged, so the queue must equal this list, order included.
  const std::vector<Bytes> mustArrive = {
      appFrame(0x01, {2}),
      appFrame(0x01, {3}),  // mode selection
      appFrame(0xF3, {0}),
      appFrame(0xF3, {0}),  // save
      appFrame(0xF1, {0, 1, 2, 3}),
      appFrame(0xF1, {0, 1, 2, 3}),  // password
      appFrame(0xF7, Bytes(8, 1)),
      appFrame(0xF7, Bytes(8, 2)),  // start-up message
      appFrame(0xFD, {249, 0}),
      appFrame(0xFD, {249, 1}),                                 // acknowledgements
      Bytes{kV2StartByte, 0x00, 0x03, 0xFD, 0x02, 0x00, 0x02},  // v2 frames
      Bytes{kV2StartByte, 0x00, 0x03, 0xFD, 0x02, 0x00, 0x02}};
  for (const Bytes& frame : mustArrive) {
    link.sendData(frame);
  }
  EXPECT_EQ(link.waitingFrames(), mustArrive);
}

TEST_F(BluetoothLECommunicatorTest, FrameBeforeConnectIsDroppedForGood) {
  // A true result doesn't mean the frame will be written: without a device it is discarded, and
  // connecting later doesn't bring it back.
  EXPECT_TRUE(link.sendData(frameOfLength(8, 1)));
  connectDevice();
  scheduler.runAll();
  EXPECT_TRUE(plugin.writtenChunks().empty());
}

TEST_F(BluetoothLECommunicatorTest, DisconnectionClearsTheDeviceBeforeAnnouncingIt) {
  connectDevice();
  bool sentFromSubscriber = false;
  // The device must already be cleared when subscribers hear of the loss, so a frame sent from
  // inside the callback is dropped instead of going to the lost device.
  the<BroadcastReceiver>().subscribe(topics::kConnection, [&](int stage) {
    if (static_cast<ConnectionStage>(stage) == ConnectionStage::kDown) {
      EXPECT_FALSE(link.deviceId().has_value());
      link.sendData(frameOfLength(4, 7));
      // Proves the callback ran; otherwise the checks inside it could be skipped unnoticed.
      sentFromSubscriber = true;
    }
  });
  plugin.sendConnection("D1", "disconnected");
  scheduler.runAll();
  EXPECT_TRUE(sentFromSubscriber);
  EXPECT_TRUE(plugin.writtenChunks().empty());
  EXPECT_TRUE(log.capturedContains("断开连接：D1"));
}

TEST_F(BluetoothLECommunicatorTest, DisconnectRequestKeepsTheDeviceUntilReported) {
  connectDevice();
  link.disconnect();
  ASSERT_EQ(plugin.requestsOf("disconnect").size(), 1u);
  EXPECT_EQ(plugin.requestsOf("disconnect")[0].arguments.at("deviceId").asString(), "D1");
  // Asking to disconnect only sends the request. The device stays set until the plug-in reports
  // the loss, so the next frame is still written.
  EXPECT_EQ(link.deviceId(), "D1");
  link.sendData(frameOfLength(3, 9));
  EXPECT_EQ(plugin.writtenChunks().size(), 1u);
}

// The writer tells when it falls idle: once after the pause that follows the last chunk of the
// last queued frame (never between two frames), and when a disconnection drops what was left.
TEST_F(BluetoothLECommunicatorTest, TellsWhenEverythingHandedOverHasBeenWritten) {
  std::vector<std::int64_t> idleAt;
  Subscription idle = link.writerIdle().listen([&] { idleAt.push_back(scheduler.now()); });
  connectDevice();
  const std::int64_t start = scheduler.now();
  link.sendData(frameOfLength(45, 0xA1));  // 3 chunks
  link.sendData(frameOfLength(5, 0xB2));   // 1 chunk
  scheduler.runAll();
  ASSERT_EQ(writeTimes.size(), 4u);
  EXPECT_EQ(idleAt, std::vector<std::int64_t>{writeTimes.back() + 10});
  // Writes fall at 0, 10, 20 and 30 after the start, and the closing pause ends at 40.
  EXPECT_EQ(idleAt[0] - start, 40);

  idleAt.clear();
  link.sendData(frameOfLength(45, 0xC3));
  // Time 5 lies inside the first pause, with two of the three chunks unwritten.
  scheduler.advance(5);
  EXPECT_TRUE(idleAt.empty());
  plugin.sendConnection("D1", "disconnected");
  EXPECT_EQ(idleAt.size(), 1u) << "the rest was dropped: nothing is being written any more";
}

TEST_F(BluetoothLECommunicatorTest, DisconnectMidFrameLeavesTheWriterReady) {
  connectDevice();
  link.sendData(frameOfLength(45, 0xA1));
  link.sendData(frameOfLength(25, 0xB2));
  scheduler.advance(5);  // inside the pause after the first chunk
  plugin.sendConnection("D1", "disconnected");
  EXPECT_FALSE(link.busy());
  EXPECT_EQ(link.queuedFrames(), 0u);
  scheduler.runAll();
  // Only the first chunk ever left: a pause that was pending at the disconnection must not write
  // the remainder.
  EXPECT_EQ(plugin.writtenChunks().size(), 1u);

  plugin.requests.clear();
  connectDevice("D2");
  // 22 bytes must split as 20 and 2 from the frame's own beginning, which shows that no offset or
  // queued bytes survive from the previous connection.
  Bytes next = frameOfLength(22, 0xC3);
  link.sendData(next);
  scheduler.runAll();
  std::vector<Bytes> chunks = plugin.writtenChunks();
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], Bytes(20, 0xC3));
  EXPECT_EQ(chunks[1], Bytes(2, 0xC3));
  EXPECT_EQ(plugin.requestsOf("writeValue")[0].arguments.at("deviceId").asString(), "D2");
}

TEST_F(BluetoothLECommunicatorTest, ReceivedBytesReachTheMessageCenterAndDisconnectionEmptiesIt) {
  connectDevice();
  // An incomplete frame stays buffered, so all 4 bytes are still counted until the disconnection
  // discards them.
  plugin.sendValue("D1", Bytes{0xEF, 0xF6, 0x03, 0x01});  // a frame still missing two bytes
  EXPECT_EQ(the<MessageCenter>().bufferedBytes(), 4u);
  EXPECT_TRUE(
      log.capturedContains("_handleValueChange D1, " + std::string(kNotify) + ", eff60301"));
  plugin.sendConnection("D1", "disconnected");
  EXPECT_EQ(the<MessageCenter>().bufferedBytes(), 0u);
}

TEST_F(BluetoothLECommunicatorTest, OtherServicesAreIgnored) {
  connectDevice();
  plugin.send({{"ServiceState", "discovered"},
               {"deviceId", "D1"},
               {"services", ChannelList{"0000180f-0000-1000-8000-00805f9b34fb"}}});
  EXPECT_TRUE(plugin.requestsOf("setNotifiable").empty());
}

TEST_F(BluetoothLECommunicatorTest, PasswordFramesNeverShowTheirPayload) {
  connectDevice();
  // Password 123456 = 0x0001E240, in an authentication and a password-change frame.
  const Bytes payload{0x10, 0x00, 0x01, 0xE2, 0x40, 0x01, 0x00, 0x00, 0x00};
  Bytes authenticate{0xEE, 0xF0, 0x09};
  authenticate.insert(authenticate.end(), payload.begin(), payload.end());
  authenticate.push_back(0x34);
  // The last byte is the low byte of the payload's sum: 0x00 + 0x01 + 0xE2 + 0x40 = 0x123, hence
  // 0x23.
  const Bytes change{0xEE, 0xF1, 0x04, 0x00, 0x01, 0xE2, 0x40, 0x23};
  Bytes longSecret{0xEE, 0xF1, 0x20};
  // 36 bytes are 3 of header, 0x20 = 32 of payload and 1 at the end. The frame needs two chunks,
  // and the second has no header to identify it as a password frame.
  longSecret.resize(36, 0x40);
  link.sendData(authenticate);
  link.sendData(change);
  link.sendData(longSecret);
  scheduler.runAll();
  // The frames are 13, 8 and 36 bytes long, so they take 1, 1 and 2 chunks.
  EXPECT_EQ(plugin.writtenChunks().size(), 4u);
  // Start byte, code and length may be logged; what follows them may not.
  EXPECT_TRUE(log.capturedContains("sendData: eef009"));
  EXPECT_TRUE(log.capturedContains("write20Bytes: eef104"));
  for (const std::string& line : log.captured()) {
    if (line.starts_with("sendData: ") || line.starts_with("write20Bytes: ")) {
      EXPECT_EQ(line.find("e240"), std::string::npos) << line;
      // Catches the long frame, including its second chunk, which is nothing but 0x40.
      EXPECT_EQ(line.find("4040"), std::string::npos) << line;
    }
  }
}

TEST_F(BluetoothLECommunicatorTest, ScanListenerFollowsStartAndStop) {
  std::vector<std::string> seen;
  link.startScan([&](const ScanResult& r) { seen.push_back(r.name); });
  EXPECT_EQ(plugin.requestsOf("startScan").size(), 1u);
  plugin.send({{"type", "ScanResult"}, {"name", "DSP A"}, {"deviceId", "A"}});
  link.stopListen();
  plugin.send({{"type", "ScanResult"}, {"name", "DSP B"}, {"deviceId", "B"}});
  EXPECT_EQ(seen, std::vector<std::string>{"DSP A"});
  // stopListen detaches the listener only; the plug-in isn't told to stop scanning.
  EXPECT_TRUE(plugin.requestsOf("stopScan").empty());
}

}  // namespace
}  // namespace orlivo
