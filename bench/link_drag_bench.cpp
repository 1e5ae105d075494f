// A 5 s drag of an equalizer band (gain and frequency at once) on a linked pair of outputs of a
// protocol 1 processor, on the manual clock with the virtual processor behind the simulated
// plug-in. Each coalescing period (100 ms) sends four whole-channel frames of five chunks each,
// twice what the link can write in that time. The figures are in simulated milliseconds, so they
// do not depend on the machine:
//   waiting_max / waiting_mean: frames waiting behind the one being written, over the drag;
//   lag_ms: from the last pointer move until the processor holds the final position;
//   frame_ms: the physical pacing of one whole-channel frame (chunks x 10 ms gap);
//   bound_ms: the most lag the pacing gives when at most one frame per parameter waits: the
//             coalescing delay, the frame being written and the four waiting ones.
// The benchmark's time is the CPU cost of simulating the whole drag.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "app/ble/bluetooth_le_communicator.h"
#include "app/device/device.h"
#include "app/model/coalescing_timers.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/manual_scheduler.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/equalizer_messages.h"
#include "app/protocol/message_center.h"
#include "bench/support/ratio_report.h"
#include "simulator/simulated_ble_backend.h"
#include "simulator/virtual_processor.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr int kBand = 10;
constexpr int kMoveEveryMs = 16;
constexpr int kDragMs = 5000;

ProcessorSettings protocolOne() {
  ProcessorSettings settings;
  settings.protocolVersion = 1;
  return settings;
}

struct DragFigures {
  std::size_t waitingMax = 0;
  double waitingMean = 0;
  std::int64_t lagMs = 0;
};

// One application and one protocol 1 processor, logged in and initialised.
class Session {
 public:
  Session()
      : scheduler(context.emplace<Scheduler, ManualScheduler>()),
        processor(protocolOne()),
        backend(scheduler, processor, nullptr) {
    backend.serve(context.get<ChannelMessenger>());
    the<Device>();
    link().connect(SimulatedBleBackend::kDeviceId);
    scheduler.runAll();
    the<MessageCenter>().sendMessage(AuthenticateMessage(ProcessorSettings::kDefaultPassword));
    scheduler.runAll();
  }

  static BluetoothLECommunicator& link() { return the<BluetoothLECommunicator>(); }

  DragFigures drag() {
    Equalizer& eq = the<Equalizer>();
    eq.setCurrentChannel(0);
    eq.setLinked(true);
    const OutputList pair = eq.editedChannels();
    DragFigures figures;
    std::size_t samples = 0;
    double waitingSum = 0;
    int gain = 0;
    int frequencyHz = 0;
    for (int t = 0; t <= kDragMs; t += kMoveEveryMs) {
      gain = -1200 + 25 * ((t / kMoveEveryMs) % 96);
      frequencyHz = 200 + (t / kMoveEveryMs) % 800;
      eq.setGain(pair, kBand, gain / 100.0);
      eq.setFrequency(pair, kBand, frequencyHz);
      scheduler.advance(kMoveEveryMs);
      figures.waitingMax = std::max(figures.waitingMax, link().queuedFrames());
      waitingSum += static_cast<double>(link().queuedFrames());
      ++samples;
    }
    figures.waitingMean = waitingSum / static_cast<double>(samples);
    const std::int64_t lastMove = scheduler.now() - kMoveEveryMs;
    auto reached = [&] {
      const ModeModel& live = processor.memory().activeMode;
      return std::all_of(pair.begin(), pair.end(), [&](int output) {
        return live.eqBands[output][kBand].gain == gain &&
               live.eqBands[output][kBand].frequency == frequencyHz;
      });
    };
    while (!reached() && scheduler.now() - lastMove < 60000) {
      scheduler.advance(1);
    }
    figures.lagMs = scheduler.now() - lastMove;
    return figures;
  }

  AppContext context;
  ManualScheduler& scheduler;
  VirtualProcessor processor;
  SimulatedBleBackend backend;
};

std::int64_t wholeChannelFrameMs() {
  AppContext context;
  std::size_t bytes = EqualizerGainMessage(0).build(the<MessageCenter>().scope()).size();
  std::size_t chunks =
      (bytes + BluetoothLECommunicator::kChunkBytes - 1) / BluetoothLECommunicator::kChunkBytes;
  return static_cast<std::int64_t>(chunks) * BluetoothLECommunicator::kChunkGapMs;
}

void LinkedPairDragAtProtocol1(benchmark::State& state) {
  DragFigures figures;
  for (auto _ : state) {
    Session session;
    figures = session.drag();
  }
  const std::int64_t frameMs = wholeChannelFrameMs();
  state.counters["waiting_max"] = static_cast<double>(figures.waitingMax);
  state.counters["waiting_mean"] = figures.waitingMean;
  state.counters["lag_ms"] = static_cast<double>(figures.lagMs);
  state.counters["frame_ms"] = static_cast<double>(frameMs);
  state.counters["bound_ms"] = static_cast<double>(CoalescingTimers<int>::kDelayMs + 5 * frameMs);
}
BENCHMARK(LinkedPairDragAtProtocol1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orlivo

ORLIVO_BENCHMARK_MAIN()
