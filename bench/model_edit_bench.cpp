// One move of a dragged equalizer band through the model (store write, band limit, notify,
// coalescing timer, a message every sixth move as at 60 moves per second), against writing the
// same gain straight into the store and notifying: the figure is what the model adds per move.
#include <benchmark/benchmark.h>

#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/recording_communicator.h"
#include "app/store/data_center.h"
#include "bench/support/ratio_report.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// Moves per 100 ms at 60 moves per second.
constexpr int kMovesPerMessage = 6;

struct Session {
  AppContext context;
  ManualScheduler& scheduler = context.emplace<Scheduler, ManualScheduler>();
  RecordingCommunicator& transport =
      context.emplace<RecordingCommunicator>(context.get<CurrentTransport>());
  int redraws = 0;
};

void StoreWriteAndNotify(benchmark::State& state) {
  Session session;
  Observable page;
  page.addListener([&session] { ++session.redraws; });
  DataCenter& store = the<DataCenter>();
  int move = 0;
  for (auto _ : state) {
    store.activeMode.eqBands[3][10].gain = -1200 + 20 * (move++ % 120);
    page.notify();
    benchmark::DoNotOptimize(store.activeMode.eqBands[3][10]);
  }
  benchmark::DoNotOptimize(session.redraws);
}
BENCHMARK(StoreWriteAndNotify);

void EqualizerGainDragMove(benchmark::State& state) {
  Session session;
  Equalizer& eq = the<Equalizer>();
  eq.addListener([&session] { ++session.redraws; });
  const OutputList outputs{3};
  int move = 0;
  for (auto _ : state) {
    eq.setGain(outputs, 10, -12.0 + 0.2 * (move % 120));
    if (++move % kMovesPerMessage == 0) {
      session.scheduler.advance(100);
      session.transport.frames.clear();
    }
  }
  benchmark::DoNotOptimize(session.redraws);
}
BENCHMARK(EqualizerGainDragMove);

const bool kRegistered = [] {
  bench::compareAgainst("EqualizerGainDragMove", "StoreWriteAndNotify");
  return true;
}();

}  // namespace
}  // namespace orlivo

ORLIVO_BENCHMARK_MAIN()
