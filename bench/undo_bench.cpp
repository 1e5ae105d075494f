// Undo on a fully populated tuning (every band, route, name and level set away from its default),
// against one feature-model edit of the same run: an equalizer gain typed in, stored and sent.
// Undo restores the step's state and sends what differs (here one gain message), redrawing every
// model through the device refresh. The undo history must not slow a drag: one move of a dragged
// band with the history listening is compared with the same move without a history.
#include <benchmark/benchmark.h>

#include <string>

#include "app/device/device.h"
#include "app/model/edit_history.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/recording_communicator.h"
#include "app/store/data_center.h"
#include "bench/support/ratio_report.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

constexpr int kMovesPerMessage = 6;  // moves per 100 ms at 60 moves per second
constexpr int kOutput = 3;
constexpr int kBand = 10;

struct Session {
  AppContext context;
  ManualScheduler& scheduler = context.emplace<Scheduler, ManualScheduler>();
  RecordingCommunicator& transport =
      context.emplace<RecordingCommunicator>(context.get<CurrentTransport>());
  int redraws = 0;
};

// Every field of the working copy and the names away from their defaults, as after a long tuning.
void populate(DataCenter& store) {
  ModeModel& m = store.activeMode;
  for (int o = 0; o < kOutputCount; ++o) {
    m.outputVolumes[o] = -25 * o;
    m.delays[o] = 37 * o;
    m.phases[o] = o % 2;
    for (int b = 0; b < kBandCount; ++b) {
      m.eqBands[o][b] = {1, 25 * ((o + b) % 48) - 600, 20 + 550 * b + o, 10 + (o + b) % 90};
    }
    m.crossOvers[o] = {40 + o, -12, 18000 - o, -24};
    store.inputNames[o] = "IN " + std::to_string(o);
    store.outputNames[o] = "OUT " + std::to_string(o);
  }
  for (int g = 0; g < kRouteGroupCount; ++g) {
    for (int i = 0; i < inputCountOfGroup(g); ++i) {
      for (int o = 0; o < kOutputCount; ++o) {
        m.routes(g)[i][o] = (7 * i + o) % 101;
      }
    }
  }
  m.masterVolume = -6;
}

double gainOf(int step) { return -6.0 + 0.25 * (step % 48); }

void FeatureModelEdit(benchmark::State& state) {
  Session session;
  populate(the<DataCenter>());
  EditHistory& history = the<EditHistory>();
  Equalizer& eq = the<Equalizer>();
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    history.undo();
    session.transport.frames.clear();
    state.ResumeTiming();
    eq.setGain({kOutput}, kBand, gainOf(++step));
    session.scheduler.advance(100);
  }
  benchmark::DoNotOptimize(session.transport.frames);
}
BENCHMARK(FeatureModelEdit);

void UndoOneStep(benchmark::State& state) {
  Session session;
  populate(the<DataCenter>());
  EditHistory& history = the<EditHistory>();
  Equalizer& eq = the<Equalizer>();
  eq.addListener([&session] { ++session.redraws; });
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    eq.setGain({kOutput}, kBand, gainOf(++step));
    session.scheduler.advance(100);
    session.transport.frames.clear();
    state.ResumeTiming();
    history.undo();
  }
  benchmark::DoNotOptimize(session.redraws);
}
BENCHMARK(UndoOneStep);

void dragMoves(benchmark::State& state, Session& session) {
  Equalizer& eq = the<Equalizer>();
  eq.addListener([&session] { ++session.redraws; });
  const OutputList outputs{kOutput};
  int move = 0;
  for (auto _ : state) {
    eq.setGain(outputs, kBand, -12.0 + 0.2 * (move % 120));
    if (++move % kMovesPerMessage == 0) {
      session.scheduler.advance(100);
      session.transport.frames.clear();
    }
  }
  benchmark::DoNotOptimize(session.redraws);
}

void DragMoveWithoutHistory(benchmark::State& state) {
  Session session;
  populate(the<DataCenter>());
  dragMoves(state, session);
}
BENCHMARK(DragMoveWithoutHistory);

void DragMoveWithHistory(benchmark::State& state) {
  Session session;
  populate(the<DataCenter>());
  the<EditHistory>();
  dragMoves(state, session);
}
BENCHMARK(DragMoveWithHistory);

const bool kRegistered = [] {
  bench::compareAgainst("UndoOneStep", "FeatureModelEdit");
  bench::compareAgainst("DragMoveWithHistory", "DragMoveWithoutHistory");
  return true;
}();

}  // namespace
}  // namespace orlivo

ORLIVO_BENCHMARK_MAIN()
