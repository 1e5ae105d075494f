// EditHistory: gestures become steps, undo and redo restore the store and move the processor
// with the sync messages, and a replaced store starts a fresh history.
#include "app/model/edit_history.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/import_transfer.h"
#include "app/model/mix.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/volume.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/model/model_fixture.h"
#include "tests/model/processor_mirror.h"
#include "tests/support/dump_builder.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// One frame of a pointer moving at about 60 moves per second.
constexpr int kMoveMs = 16;

// Plays user gestures on the real models, with the store behind them, and leaves it to each test
// to compare the store, the step counts and the sent frames. The helpers move the scheduler
// themselves, because the history groups edits by time and by event as well as by place.
class EditHistoryTest : public testkit::ModelTest {
 protected:
  // Both bounds are included, so pick(0, 15) can give any of 16 outputs.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  bool coin() { return pick(0, 1) == 1; }

  // A chart marker dragged for `moves` moves, then released.
  void dragMarker(int output, int band, int moves) {
    Equalizer& eq = the<Equalizer>();
    eq.setCurrentChannel(output);
    OutputList outputs = eq.editedChannels();
    // The loop runs moves + 1 times: the extra pass is the release, which passes true for send and
    // lets no time go by.
    for (int m = 0; m <= moves; ++m) {
      bool last = m == moves;
      // The gain sweeps from -12 to at most 11.75 dB and then wraps, e.g. band 35 starts at -12 +
      // 0.25 x 35 = -3.25 dB.
      eq.setGain(outputs, band, -12.0 + 0.25 * ((band + m) % 96), last);
      eq.setFrequency(outputs, band, 40 + 7 * m, last);
      eq.linkedSend();
      if (!last) {
        scheduler.advance(kMoveMs);
      }
    }
  }

  // A slider without a release: one call per move.
  void dragSlider(const std::function<void(int move)>& moveTo, int moves) {
    // Time also passes after the last move, so a caller that goes on at once is already 16 ms past
    // it.
    for (int m = 0; m < moves; ++m) {
      moveTo(m);
      scheduler.advance(kMoveMs);
    }
  }

  // One user gesture on one of the models, chosen at random.
  void randomGesture() {
    // The order of the draws is part of the test: with a fixed seed, adding or moving a pick
    // changes every gesture that follows it.
    const int o = pick(0, 15);
    const int kind = pick(0, 17);
    if (kind < 10) {
      outputGesture(kind, o);
    } else {
      routingOrDeviceGesture(kind, o);
    }
  }

  // Gestures on one output's equalizer, crossover, level, mute, delay or polarity.
  void outputGesture(int kind, int o) {
    const OutputList one{o};
    switch (kind) {
      case 0:
        // Linking is drawn before the drag because dragMarker asks editedChannels for its outputs
        // once, at the start.
        the<Equalizer>().setLinked(coin());
        dragMarker(o, pick(0, 35), pick(1, 40));
        break;
      case 1: {
        Equalizer& eq = the<Equalizer>();
        eq.setCurrentChannel(o);
        eq.setQValue(eq.editedChannels(), pick(0, 35), pick(1, 100) / 10.0);
        eq.linkedSend();
        break;
      }
      case 2:
        the<CrossOver>().setHighFrequency(one, pick(20, 20000));
        the<CrossOver>().setLowSlope(one, -6 * pick(0, 6));
        break;
      case 3:
        // With at most 30 moves the level climbs from -20 dB by 0.75 dB a move and ends no higher
        // than 1.75 dB.
        dragSlider([&](int m) { the<Volume>().setOutput(o, -20 + 0.25 * ((m * 3) % 160)); },
                   pick(1, 30));
        break;
      case 4:
        the<Volume>().setMaster(pick(-30, 5));
        break;
      case 5:
        the<Mute>().set(o, coin());
        break;
      case 6:
        the<Mute>().setSolo(o, coin());
        break;
      case 7:
        the<Mute>().allPlay();
        break;
      case 8:
        dragSlider(
            [&](int m) {
              // o ^ 1 is the other output of the pair: 4 gives 5 and 5 gives 4. Both get the same
              // delay in one call.
              the<Delay>().set({o, o ^ 1}, (m * 37 % 1000) / 100.0);
            },
            pick(1, 20));
        break;
      // Kind 9 lands here, as randomGesture passes kinds 0 to 9.
      default:
        the<Phase>().set(one, coin());
        break;
    }
  }

  // Gestures on routing, mixing, gates, the source, names, the pair's reset and the slave flag.
  void routingOrDeviceGesture(int kind, int o) {
    const OutputList one{o};
    switch (kind) {
      case 10: {
        int g = pick(0, 3);
        // Groups differ in their number of inputs, so the upper bound has to come from the group
        // drawn just before.
        int input = pick(0, inputCountOfGroup(g) - 1);
        // Steps of 13 wrap within 0 to 100, e.g. move 7 gives 91 and move 8 gives 104 % 101 = 3,
        // so the percentage also jumps backwards.
        dragSlider([&](int m) { the<Mix>().setPercentage(g, input, o, (m * 13) % 101); },
                   pick(1, 20));
        the<Mix>().setPhase(g, input, coin());
        break;
      }
      case 11:
        if (coin()) {
          the<Mix>().setMix(pick(0, 5), pick(0, 15));
        } else {
          the<Mix>().removeMix(pick(0, 5));
        }
        break;
      case 12:
        dragSlider([](int m) { the<FrequencyMix>().setFront((m * 7) % 101); }, pick(1, 10));
        the<FrequencyMix>().setRear(pick(0, 100));
        if (coin()) {
          the<FrequencyMix>().turn(coin());
        } else {
          the<FrequencyMix>().newTurn(coin());
        }
        break;
      case 13: {
        Noise& noise = the<Noise>();
        int gate = pick(0, 3);
        noise.setOn(gate, pick(0, 1));
        noise.setStandby(gate, coin());
        dragSlider([&](int m) { noise.setValue(gate, -90 + m % 41); }, pick(1, 10));
        noise.setTime(gate, pick(1, 20));
        break;
      }
      case 14:
        the<Source>().set(pick(0, 7));
        break;
      case 15:
        if (coin()) {
          the<Device>().setInputName(o, "IN" + std::to_string(pick(0, 999)));
        } else {
          the<Device>().setOutputName(o, "OUT" + std::to_string(pick(0, 999)));
        }
        break;
      case 16:
        // Resets either the one output or its whole pair, so a step that spans two outputs is
        // covered too.
        the<Equalizer>().resetGains(coin() ? one : OutputList{o, o ^ 1});
        break;
      // Kind 17 lands here, the last value randomGesture can draw.
      default:
        the<Device>().setBluetoothSlave(coin());
        break;
    }
  }

  // The fixed seed makes runs repeatable; the random test seeds it again for each round.
  std::mt19937 random{11};
  DataCenter& store = the<DataCenter>();
};

// The parameter is the protocol version, which decides the form of the equalizer messages and so
// what the mirror has to understand.
class EditHistoryBothProtocols : public EditHistoryTest,
                                 public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(BothProtocols, EditHistoryBothProtocols, ::testing::Values(1, 2));

// Undoes a random session to its start and redoes it to its end, checking two things each time:
// the store itself, and a mirror of the processor that knows nothing but the starting tuning and
// the frames sent since.
TEST_P(EditHistoryBothProtocols, RandomEditsUndoneToTheStartAndRedoneToTheEnd) {
  the<DeviceState>().protocolVersion = GetParam();
  for (int round = 0; round < 3; ++round) {
    random.seed(100 * GetParam() + round);
    // Limits below 36 make some gain edits meet a full output, where the gain is stored but the
    // band stays out of use.
    for (int& limit : store.eqValidNumbers) {
      limit = pick(6, 36);
    }
    EditHistory& history = the<EditHistory>();
    // The history is shared by all rounds. It has to be empty when the start is recorded, or
    // undoing everything would go back past it.
    history.clear();
    const Tuning start = Tuning::of(store);
    testkit::ProcessorMirror processor(start, store);
    // Frames of earlier rounds are dropped, since the mirror begins at this round's start.
    transport.frames.clear();

    for (int g = 0; g < 30; ++g) {
      randomGesture();
      // No time lets the next gesture follow directly with messages still waiting; a long wait
      // lets the timers fire and may let the gesture settle.
      scheduler.advance(coin() ? 0 : pick(100, 1500));
    }
    scheduler.advance(2 * EditHistory::kSettleMs);
    const Tuning end = Tuning::of(store);
    // The start is still within reach.
    ASSERT_GT(history.undoCount(), 0u);
    // At the limit the oldest steps may already have been dropped, and undoing everything would
    // stop short of the start.
    ASSERT_LT(history.undoCount(), EditHistory::kMaxSteps);

    // undo returns false once no step is left, which ends the loop.
    while (history.undo()) {
    }
    EXPECT_EQ(testkit::firstDifference(Tuning::of(store), start), "") << "round " << round;
    // Any message still in a timer has to go out before the mirror is compared.
    scheduler.advance(1000);
    processor.apply(transport.frames);
    EXPECT_EQ(testkit::firstDifference(processor.tuning(start.solos), start), "")
        << "round " << round;

    // Marks where the redo frames begin, so that the mirror does not apply the earlier ones twice.
    const std::size_t undone = transport.frames.size();
    while (history.redo()) {
    }
    EXPECT_EQ(testkit::firstDifference(Tuning::of(store), end), "") << "round " << round;
    // No time passes between the redos and this comparison, so the frames of a redo have to be
    // sent at once.
    processor.apply(transport.frames, undone);
    EXPECT_EQ(testkit::firstDifference(processor.tuning(end.solos), end), "") << "round " << round;
    EXPECT_EQ(processor.lines(), std::vector<std::string>{});
  }
}

TEST_F(EditHistoryTest, AMarkerDragOfTwoSecondsIsOneStepEvenWithAPause) {
  EditHistory& history = the<EditHistory>();
  const Tuning start = Tuning::of(store);
  Equalizer& eq = the<Equalizer>();
  eq.setCurrentChannel(3);
  // Moves pass false for send and the release below passes true, so the gesture stays open until
  // then and the long hold does not split it.
  for (int t = 0; t < 2000; t += kMoveMs) {
    eq.setGain({3}, 12, 0.01 * t, false);
    eq.setFrequency({3}, 12, 315 + t / 4, false);
    eq.linkedSend();
    // 992 is 62 x 16, so exactly one move meets the condition. A kMoveMs that does not divide 992
    // would silently remove the pause.
    scheduler.advance(t == 992 ? 1500 : kMoveMs);  // the pointer held still for 1.5 s
  }
  eq.setGain({3}, 12, 6.0, true);
  eq.setFrequency({3}, 12, 800, true);
  scheduler.advance(2000);

  ASSERT_EQ(history.undoCount(), 1u);
  EXPECT_EQ(history.undoLabel(), (EditLabel{.kind = EditKind::kBand, .output = 3, .band = 12}));
  // Leaves just the frames of the undo to compare: gain 0 and 0x013b = 315 Hz, the values the band
  // had before the drag.
  transport.frames.clear();
  EXPECT_TRUE(history.undo());
  EXPECT_TRUE(start.matches(store));
  // Protocol 2: one message per changed quantity of the band.
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0xE0, "03 0c 00 00"),
                                                 appFrame(0xE2, "03 0c 01 3b")}));
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.redoLabel(), (EditLabel{.kind = EditKind::kBand, .output = 3, .band = 12}));
}

TEST_F(EditHistoryTest, ASliderOrAWheelIsOneStepUntilItRestsOrAnotherPlaceIsEdited) {
  EditHistory& history = the<EditHistory>();
  Volume& volume = the<Volume>();
  dragSlider([&](int m) { volume.setOutput(5, -0.25 * m); }, 125);  // 2 s
  EXPECT_EQ(history.undoCount(), 1u);
  // After this rest the same slider begins a new step. Output 6 below begins one without any rest,
  // because the place differs.
  scheduler.advance(2 * EditHistory::kSettleMs);
  dragSlider([&](int m) { volume.setOutput(5, 0.25 * m); }, 10);
  EXPECT_EQ(history.undoCount(), 2u);
  dragSlider([&](int m) { volume.setOutput(6, 0.25 * m); }, 10);
  EXPECT_EQ(history.undoCount(), 3u);
  EXPECT_EQ(history.undoLabel(), (EditLabel{.kind = EditKind::kOutputLevel, .output = 6}));

  // A wheel's notches on one band are one step; a value typed later is another. Two clicks on
  // one switch are two steps however quick.
  Equalizer& eq = the<Equalizer>();
  for (int notch = 1; notch <= 8; ++notch) {
    eq.setGain({1}, 4, 0.25 * notch);
    scheduler.advance(40);
  }
  EXPECT_EQ(history.undoCount(), 4u);
  scheduler.advance(2 * EditHistory::kSettleMs);
  eq.setGain({1}, 4, 4.5);
  // Advancing by 0 ends the current event without letting time pass, so the next edit counts as a
  // separate event.
  scheduler.advance(0);
  the<Mute>().set(2, true);
  scheduler.advance(0);
  the<Mute>().set(2, false);
  // Three slider steps, one for the wheel, one for the typed value and two for the mute clicks
  // make 7.
  EXPECT_EQ(history.undoCount(), 7u);
  EXPECT_EQ(history.undoLabel(), (EditLabel{.kind = EditKind::kMute, .output = 2}));
}

TEST_F(EditHistoryTest, EditsMadeWhileOneEventIsHandledAreOneStep) {
  EditHistory& history = the<EditHistory>();
  // The delay page steps grouped outputs one call each, here twice in a row.
  for (int click = 1; click <= 2; ++click) {
    // The scheduler does not run between these three calls, so they belong to one event although
    // each names another output.
    for (int output : {2, 3, 8}) {
      the<Delay>().set({output}, 1.5 * click);
    }
    scheduler.advance(200);
  }
  scheduler.advance(2 * EditHistory::kSettleMs);
  the<Phase>().set({8}, true);
  // Both delay clicks merged, as 200 ms apart is no rest, so six delay calls are one step and the
  // polarity is the second.
  EXPECT_EQ(history.undoCount(), 2u);

  EXPECT_TRUE(history.undo());
  EXPECT_TRUE(history.undo());
  EXPECT_EQ(store.activeMode.delays, (std::array<int, kOutputCount>{}));
  // The label names output 2, the first one edited in the merged step.
  EXPECT_EQ(history.redoLabel(), (EditLabel{.kind = EditKind::kDelay, .output = 2}));
}

TEST_F(EditHistoryTest, UndoSendsTheEditStillWaitingThenTheWayBack) {
  EditHistory& history = the<EditHistory>();
  the<Volume>().setOutput(3, -10.25);  // its message waits in the coalescing timer
  EXPECT_EQ(sentCount(), 0u);
  // Counting starts after the edit, so the single redraw and the single data update below both
  // belong to the undo.
  testkit::NotifyCounter redrawn(the<Volume>());
  int dataUpdates = 0;
  the<BroadcastReceiver>().subscribe(topics::kDataUpdated, [&](int) { ++dataUpdates; });

  EXPECT_TRUE(history.undo());

  // -10.25 dB in steps of 0.25 dB is -41, or 0xd7. The waiting edit goes out first and the old
  // level 0 after it; the other order would leave the processor on the undone level.
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0x13, "d7"), appFrame(0x13, "00")}));
  EXPECT_EQ(store.activeMode.outputVolumes[3], 0);
  EXPECT_EQ(redrawn.count, 1);
  EXPECT_EQ(dataUpdates, 1);
  // The timer of the flushed edit must not send it a second time.
  scheduler.advance(1000);
  EXPECT_EQ(sentCount(), 2u);
  EXPECT_TRUE(history.redo());
  EXPECT_EQ(store.activeMode.outputVolumes[3], -1025);
  EXPECT_EQ(sentHex().back(), appFrame(0x13, "d7"));
}

TEST_F(EditHistoryTest, ANewEditDropsTheRedoStepsAndTheOldestStepsGoFirst) {
  EditHistory& history = the<EditHistory>();
  Mute& mute = the<Mute>();
  for (std::size_t i = 0; i < EditHistory::kMaxSteps + 20; ++i) {
    // With 16 outputs, i from 0 to 15 mutes each of them and 16 to 31 unmutes them, so each call
    // really changes something and makes a step.
    mute.set(static_cast<int>(i % kOutputCount), i % 32 < 16);
    scheduler.advance(0);
  }
  EXPECT_EQ(history.undoCount(), EditHistory::kMaxSteps);
  history.undo();
  history.undo();
  EXPECT_EQ(history.redoCount(), 2u);
  the<Phase>().set({0}, true);
  EXPECT_FALSE(history.canRedo());
  // Two steps were undone and one was added: kMaxSteps - 2 + 1.
  EXPECT_EQ(history.undoCount(), EditHistory::kMaxSteps - 1);
}

// A journal brought back is one step whatever it changes; undo returns to what the processor
// played.
TEST_F(EditHistoryTest, ARestoredTuningIsOneStepThatUndoTakesBack) {
  EditHistory& history = the<EditHistory>();
  the<Volume>().setOutput(3, -10.25);  // still waiting in its timer
  // Closes the level edit as a step of its own but leaves its message waiting, as its timer needs
  // longer.
  scheduler.advance(0);
  const Tuning before = Tuning::of(store);
  // The changes go into a copy, so the live store stays as it is until restoreTo moves it.
  DataCenter journalled = store;
  journalled.activeMode.delays[5] = 321;
  journalled.activeMode.phases[9] = 1;
  journalled.outputNames[2] = "Tweeter";
  const Tuning target = Tuning::of(journalled);
  transport.frames.clear();
  const std::size_t stepsBefore = history.undoCount();

  EXPECT_TRUE(history.restoreTo(target, {.kind = EditKind::kJournalRestore}));
  EXPECT_TRUE(target.matches(store));
  EXPECT_EQ(history.undoCount(), stepsBefore + 1);
  EXPECT_EQ(history.undoLabel()->kind, EditKind::kJournalRestore);
  EXPECT_GE(sentCount(), 3u) << "the waiting level, then each changed parameter";
  EXPECT_EQ(sentHex().front(), appFrame(0x13, "d7"));
  // The store already matches the target, so the call reports false and adds no empty step.
  EXPECT_FALSE(history.restoreTo(target, {.kind = EditKind::kJournalRestore})) << "nothing to move";
  EXPECT_EQ(history.undoCount(), stepsBefore + 1);

  // The restored tuning is taken back as a whole, while the level edit made before it stays, since
  // it is an earlier step.
  EXPECT_TRUE(history.undo());
  EXPECT_TRUE(before.matches(store));
  EXPECT_TRUE(history.redo());
  EXPECT_TRUE(target.matches(store));
}

TEST_F(EditHistoryTest, AStepThatChangedNothingIsPassedOver) {
  EditHistory& history = the<EditHistory>();
  the<Phase>().set({4}, true);
  scheduler.advance(0);
  the<Mute>().set(7, false);  // already playing
  // One undo has to skip the mute step that changed nothing and take back the polarity, which
  // leaves nothing more to undo.
  EXPECT_TRUE(history.undo());
  EXPECT_EQ(store.activeMode.phases[4], 0);
  EXPECT_FALSE(history.canUndo());
}

TEST_F(EditHistoryTest, AReplacedStoreStartsAFreshHistory) {
  EditHistory& history = the<EditHistory>();
  const std::pair<const char*, std::function<void()>> replacements[] = {
      {"mode switch", [] { the<Effect>().set(2); }},
      {"parameter dump",
       [this] { receive(testkit::DumpBuilder(store, the<DeviceState>()).frame()); }},
      {"preset import", [] { the<ImportTransfer>().start(); }},
      {"factory reset", [] { the<Device>().factoryReset(); }},
  };
  testkit::NotifyCounter notified(history);
  for (const auto& [what, replace] : replacements) {
    // Two edits and one undo leave a step on each side, so the test can show that both lists are
    // emptied.
    the<Volume>().setMaster(-4);
    scheduler.advance(0);
    the<Source>().set(2);
    history.undo();
    ASSERT_TRUE(history.canUndo() && history.canRedo()) << what;
    // Taken after the setup, so the one further notification can be put down to the replacement.
    const int notifiedBefore = notified.count;

    replace();

    EXPECT_FALSE(history.canUndo()) << what;
    EXPECT_FALSE(history.canRedo()) << what;
    EXPECT_EQ(notified.count, notifiedBefore + 1) << what;
    // A replacement may send frames itself, as a mode switch does, so they are cleared before
    // checking that an undo on the empty history sends nothing.
    transport.frames.clear();
    EXPECT_FALSE(history.undo()) << what;
    EXPECT_EQ(sentCount(), 0u) << what;
  }
}

}  // namespace
}  // namespace orlivo
