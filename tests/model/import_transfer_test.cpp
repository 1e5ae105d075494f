#include "app/model/import_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/platform/device_link.h"
#include "app/platform/observable.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// The processor acknowledges the last slice sent.
void acknowledge() { the<BroadcastReceiver>().publish(topics::kImport, kImportAcknowledged); }

class ImportTransferTest : public testkit::CoreTest {
 protected:
  ImportTransferTest() : transfer(the<ImportTransfer>()) {
    transfer.addListener([this] { seen.push_back(transfer.counter()); });
  }

  static std::string sliceHex(int slice) {
    return toHex(ImportMessage(slice, the<DeviceState>().protocolVersion)
                     .build(the<MessageCenter>().scope()));
  }

  ImportTransfer& transfer;
  std::vector<int> seen;  // the counter at each notification
};

TEST_F(ImportTransferTest, SendsEachSliceAfterThePreviousOneWasAcknowledged) {
  transfer.start();
  EXPECT_EQ(sentHex(), std::vector{sliceHex(0)});
  EXPECT_TRUE(transfer.running());

  std::vector<std::string> expected{sliceHex(0)};
  for (int ack = 1; ack <= ImportTransfer::kLastSlice; ++ack) {
    SCOPED_TRACE(ack);
    acknowledge();
    expected.push_back(sliceHex(ack));
    EXPECT_EQ(sentHex(), expected);
    EXPECT_EQ(transfer.counter(), ack);
    EXPECT_DOUBLE_EQ(transfer.progress(), ack / 7.0);
  }
  EXPECT_TRUE(transfer.finished());
  EXPECT_FALSE(transfer.running());
  EXPECT_EQ(seen, (std::vector{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kImport), 0u);

  // A stray acknowledgement after the end sends nothing.
  acknowledge();
  EXPECT_EQ(sentHex().size(), 8u);
}

TEST_F(ImportTransferTest, EachSliceIsBuiltFromTheStoreWhenItIsSent) {
  transfer.start();
  the<DataCenter>().modes[1].delays[4] = 321;
  std::string expected = sliceHex(1);
  acknowledge();
  ASSERT_EQ(sentHex().size(), 2u);
  EXPECT_EQ(sentHex()[1], expected);
}

TEST_F(ImportTransferTest, FinishingRedrawsEveryModelAfterTheLastSlice) {
  std::vector<std::string> order;
  the<Device>().addListener(
      [&] { order.push_back("device refresh after " + std::to_string(transfer.counter())); });
  transfer.addListener([&] { order.push_back("transfer " + std::to_string(transfer.counter())); });
  transfer.start();
  for (int ack = 1; ack <= ImportTransfer::kLastSlice; ++ack) {
    acknowledge();
  }
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[order.size() - 2], "transfer 7");
  EXPECT_EQ(order.back(), "device refresh after 7");
  EXPECT_EQ(std::count(order.begin(), order.end(), "device refresh after 7"), 1);
}

TEST_F(ImportTransferTest, StoppedTransferIgnoresLaterAcknowledgements) {
  transfer.start();
  acknowledge();
  transfer.stop();
  acknowledge();
  EXPECT_EQ(sentHex().size(), 2u);
  EXPECT_EQ(transfer.counter(), 1);
  EXPECT_FALSE(transfer.finished());
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kImport), 0u);

  // A new start begins again at slice 0.
  transfer.start();
  EXPECT_EQ(transfer.counter(), 0);
  EXPECT_EQ(sentHex().back(), sliceHex(0));
}

// A link on a slow radio: the frames handed to the transport count as written only when the
// test says the radio has sent their last chunk.
class SlowLink : public OfflineDeviceLink {
 public:
  explicit SlowLink(const RecordingCommunicator& transport) : _transport(transport) {}

  bool everythingWritten() const override { return _transport.frames.size() == _written; }
  Subscription listenEverythingWritten(std::function<void()> onWritten) override {
    return _writtenAll.listen(std::move(onWritten));
  }
  void finishWriting() {
    _written = _transport.frames.size();
    _writtenAll.notify();
  }

 private:
  const RecordingCommunicator& _transport;
  std::size_t _written = 0;
  Observable _writtenAll;
};

class SlowRadioImportTest : public testkit::CoreTest {
 protected:
  SlowRadioImportTest()
      : link(context.emplace<DeviceLink, SlowLink>(transport)), transfer(the<ImportTransfer>()) {}

  static constexpr int kTimeoutMs = ImportTransfer::kAcknowledgementTimeoutMs;
  SlowLink& link;
  ImportTransfer& transfer;
};

// A slice that takes longer to write than the acknowledgement's time-out is not taken for an
// unanswered one: the processor's silence is timed from the slice's last chunk.
TEST_F(SlowRadioImportTest, TheAcknowledgementIsAwaitedFromTheLastChunkWritten) {
  transfer.start();
  scheduler.advance(2 * kTimeoutMs);  // slice 0 is still on its way
  EXPECT_TRUE(transfer.running());
  link.finishWriting();
  scheduler.advance(kTimeoutMs - 1);
  EXPECT_TRUE(transfer.running());

  acknowledge();
  scheduler.advance(2 * kTimeoutMs);  // slice 1 is still on its way
  EXPECT_TRUE(transfer.running());
  EXPECT_EQ(transfer.counter(), 1);
  link.finishWriting();
  scheduler.advance(kTimeoutMs - 1);
  EXPECT_FALSE(transfer.timedOut());
  scheduler.advance(1);
  EXPECT_TRUE(transfer.timedOut()) << "a processor silent after the whole slice still stops it";
  EXPECT_EQ(transfer.slicesSent(), 2);
}

// A link that goes down in the middle of a transfer leaves nothing to wait for: the transfer
// stops short at once, not a time-out later.
TEST_F(SlowRadioImportTest, ALinkThatGoesDownStopsTheTransferAtOnce) {
  transfer.start();
  link.finishWriting();
  acknowledge();
  the<BroadcastReceiver>().publish(topics::kConnection, ConnectionStage::kDown);
  EXPECT_TRUE(transfer.timedOut());
  EXPECT_FALSE(transfer.running());
  EXPECT_EQ(transfer.slicesSent(), 2);
  acknowledge();
  EXPECT_EQ(transfer.slicesSent(), 2) << "a stopped transfer sends nothing more";
}

// A link that reports everything written while no acknowledgement is awaited (before the start,
// after the end) starts no time-out.
TEST_F(SlowRadioImportTest, WritesOutsideTheTransferStartNoTimeOut) {
  link.finishWriting();
  transfer.start();
  for (int ack = 1; ack <= ImportTransfer::kLastSlice; ++ack) {
    acknowledge();
  }
  link.finishWriting();
  scheduler.advance(kTimeoutMs);
  EXPECT_TRUE(transfer.finished());
  EXPECT_FALSE(transfer.timedOut());
}

}  // namespace
}  // namespace orlivo
