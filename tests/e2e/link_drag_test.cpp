// Dragging an equalizer band on a linked pair of outputs of a protocol 1 processor: every
// coalesced edit sends whole-channel frames of five chunks, more than the link can write in one
// coalescing period. The queue must hold at most one waiting frame per parameter, and the
// processor must end on the drag's last position soon after the drag ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/manual_scheduler.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/parameter_key.h"
#include "simulator/simulated_ble_backend.h"
#include "simulator/virtual_processor.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr int kBand = 10;
constexpr int kMoveEveryMs = 16;  // one pointer move per display frame
constexpr int kDragMs = 5000;

ProcessorSettings protocolOne() {
  ProcessorSettings settings;
  settings.protocolVersion = 1;
  return settings;
}

class LinkDragTest : public ::testing::Test {
 protected:
  LinkDragTest()
      : scheduler(context.emplace<Scheduler, ManualScheduler>()),
        processor(protocolOne()),
        backend(scheduler, processor, nullptr) {
    backend.serve(context.get<ChannelMessenger>());
    the<Device>();
  }

  BluetoothLECommunicator& link() { return the<BluetoothLECommunicator>(); }

  void logIn() {
    link().connect(SimulatedBleBackend::kDeviceId);
    scheduler.runAll();
    the<MessageCenter>().sendMessage(AuthenticateMessage(ProcessorSettings::kDefaultPassword));
    scheduler.runAll();
  }

  // The parameters of the waiting frames that have another waiting frame of the same parameter.
  std::size_t duplicateWaitingParameters() {
    std::set<Bytes> seen;
    std::size_t duplicates = 0;
    for (const Bytes& frame : link().waitingFrames()) {
      if (auto key = parameterKeyOf(frame); key && !seen.insert(*key).second) {
        ++duplicates;
      }
    }
    return duplicates;
  }

  AppContext context;
  ManualScheduler& scheduler;
  VirtualProcessor processor;
  SimulatedBleBackend backend;
};

TEST_F(LinkDragTest, DragOnALinkedPairKeepsOneWaitingFramePerParameter) {
  logIn();
  ASSERT_TRUE(the<Device>().initialized());
  ASSERT_EQ(the<Device>().protocolVersion(), 1);
  Equalizer& eq = the<Equalizer>();
  eq.setCurrentChannel(0);
  eq.setLinked(true);
  const OutputList pair = eq.editedChannels();
  ASSERT_EQ(pair.size(), 2u);

  std::size_t deepest = 0;
  double gainDb = 0;
  int frequencyHz = 0;
  for (int t = 0; t <= kDragMs; t += kMoveEveryMs) {
    gainDb = -12.0 + 0.25 * ((t / kMoveEveryMs) % 96);
    frequencyHz = 200 + (t / kMoveEveryMs) % 800;
    eq.setGain(pair, kBand, gainDb);
    eq.setFrequency(pair, kBand, frequencyHz);
    scheduler.advance(kMoveEveryMs);
    ASSERT_EQ(duplicateWaitingParameters(), 0u) << "at " << t << " ms";
    deepest = std::max(deepest, link().queuedFrames());
  }
  // Two quantities on two outputs: four parameters at most can be waiting.
  EXPECT_LE(deepest, 4u);

  // Once the last edit's coalescing delay has passed, what is left is at most one frame per
  // parameter plus the one being written: five frames of five chunks.
  const std::int64_t dragEnd = scheduler.now();
  while (link().busy() || link().queuedFrames() > 0 || scheduler.pendingCount() > 0) {
    scheduler.advance(1);
    ASSERT_LT(scheduler.now() - dragEnd, 1000) << "the link still writes stale positions";
  }
  const ModeModel& live = processor.memory().activeMode;
  for (int output : pair) {
    EXPECT_EQ(live.eqBands[output][kBand].gain, static_cast<int>(gainDb * 100)) << output;
    EXPECT_EQ(live.eqBands[output][kBand].frequency, frequencyHz) << output;
  }
}

}  // namespace
}  // namespace orlivo
