// The link breaking at every chunk of the longest transfers in both directions: a preset slice
// being written and the parameter dump being received. Each break must leave the writer ready,
// its queue and the receive buffer empty, the store as it was, and the next connection working.
// One application reconnects after every break, as a user's would, so the session after one break
// is the one that the next break cuts: each position costs one transfer, not two.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/volume.h"
#include "app/platform/app_context.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/manual_scheduler.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/data_center.h"
#include "simulator/simulated_ble_backend.h"
#include "simulator/virtual_processor.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// One application and one virtual processor on a manual clock.
class Session {
 public:
  Session()
      : scheduler(context.emplace<Scheduler, ManualScheduler>()),
        backend(scheduler, processor, nullptr) {
    backend.serve(context.get<ChannelMessenger>());
    the<Device>();
  }

  BluetoothLECommunicator& link() { return the<BluetoothLECommunicator>(); }

  void connect() {
    link().connect(SimulatedBleBackend::kDeviceId);
    scheduler.runAll();
  }

  // Connects and enters the password; the dump then streams until `until` says stop.
  template <class Until>
  void logInUntil(Until until) {
    connect();
    the<MessageCenter>().sendMessage(AuthenticateMessage(ProcessorSettings::kDefaultPassword));
    while (!until() && scheduler.pendingCount() > 0) {
      scheduler.advance(1);
    }
  }

  void logIn() {
    logInUntil([] { return false; });
  }

  // The state a break must leave behind, whatever chunk it hit.
  void expectCleanBreak() {
    EXPECT_FALSE(link().busy());
    EXPECT_EQ(link().queuedFrames(), 0u);
    EXPECT_FALSE(link().deviceId().has_value());
    EXPECT_EQ(the<MessageCenter>().bufferedBytes(), 0u);
    EXPECT_FALSE(the<Device>().connected());
  }

  // The next connection logs in, loads the dump and carries an edit (a master volume other than
  // the processor's) to the processor.
  void expectNextSessionWorks() {
    logIn();
    ASSERT_TRUE(the<Device>().initialized());
    EXPECT_TRUE(the<DataCenter>().modes == processor.memory().modes);
    const int masterDb = processor.memory().activeMode.masterVolume == -13 ? -14 : -13;
    the<Volume>().setMaster(masterDb);
    scheduler.runAll();
    EXPECT_EQ(processor.memory().activeMode.masterVolume, masterDb);
  }

  AppContext context;
  ManualScheduler& scheduler;
  VirtualProcessor processor;
  SimulatedBleBackend backend;
};

TEST(LinkFault, BreakAtEveryChunkOfAPresetSlice) {
  std::size_t chunks = 0;
  {
    Session probe;
    chunks = (ImportMessage(0, the<DeviceState>().protocolVersion)
                  .build(the<MessageCenter>().scope())
                  .size() +
              19) /
             20;
  }
  ASSERT_GT(chunks, 100u);
  Session s;
  s.logIn();
  for (std::size_t k = 0; k < chunks; ++k) {
    SCOPED_TRACE("break after chunk " + std::to_string(k));
    ASSERT_TRUE(the<Device>().initialized());
    the<MessageCenter>().sendMessage(ImportMessage(0, the<DeviceState>().protocolVersion));
    s.scheduler.advance(static_cast<std::int64_t>(k) * BluetoothLECommunicator::kChunkGapMs);
    s.backend.dropLink();
    s.expectCleanBreak();
    EXPECT_TRUE(s.processor.importedSlices().empty()) << "a partial slice is never taken";
    s.expectNextSessionWorks();  // logged in again for the next break
    if (::testing::Test::HasFailure()) {
      return;  // one broken position tells enough
    }
  }
}

TEST(LinkFault, BreakAtEveryChunkOfTheParameterDump) {
  const DataCenter untouched;
  std::size_t dumpBytes = 0;
  {
    Session probe;
    probe.logInUntil([&] {
      dumpBytes = std::max(dumpBytes, the<MessageCenter>().bufferedBytes());
      return false;
    });
    ASSERT_TRUE(the<Device>().initialized());
  }
  // Every chunk count the receive buffer reaches before the dump completes.
  const std::size_t chunks = dumpBytes / 20;
  ASSERT_GT(chunks, 900u);
  Session s;
  s.processor.memory().modes[3].eqBands[5][9].gain = 425;  // something the dump would bring
  for (std::size_t k = 1; k <= chunks; ++k) {
    SCOPED_TRACE("break after " + std::to_string(k) + " chunks of the dump");
    // Also the session after the previous break: its dump starts again into an empty buffer.
    s.logInUntil([&] { return the<MessageCenter>().bufferedBytes() >= k * 20; });
    ASSERT_GE(the<MessageCenter>().bufferedBytes(), k * 20)
        << "the session after the previous break receives the dump";
    s.backend.dropLink();
    s.expectCleanBreak();
    EXPECT_FALSE(the<Device>().initialized());
    EXPECT_TRUE(the<DataCenter>().modes == untouched.modes) << "a partial dump changes nothing";
    if (::testing::Test::HasFailure()) {
      return;
    }
  }
  s.expectNextSessionWorks();
}

}  // namespace
}  // namespace orlivo
