// TuningSync: the messages that move the processor from one tuning to another, checked against
// the virtual processor field by field.
#include "app/model/tuning_sync.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/protocol/message_center.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/model/model_fixture.h"
#include "tests/model/processor_mirror.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

// Runs each test once per protocol version, 1 and 2, because the two versions use different
// messages for some equalizer edits. The parameter is that version.
class TuningSyncTest : public testkit::ModelTest, public ::testing::WithParamInterface<int> {
 protected:
  int version() const { return GetParam(); }

  // Codes of the frames that move the store from `from` to `to`.
  std::vector<int> codesBetween(const Tuning& from, const Tuning& to) {
    // Drops the frames of earlier moves, so the codes belong to this one only.
    transport.frames.clear();
    // This also moves the store, and nothing sets it back to `from` before the next call.
    TuningSync::moveTo(from, to, store, the<MessageCenter>(), version());
    std::vector<int> codes;
    for (std::size_t n = 0; n < sentCount(); ++n) {
      codes.push_back(codeOf(n));
    }
    return codes;
  }

  DataCenter& store = the<DataCenter>();
};

INSTANTIATE_TEST_SUITE_P(BothProtocols, TuningSyncTest, ::testing::Values(1, 2));

TEST_P(TuningSyncTest, RandomPairsMoveTheProcessorExactly) {
  // A fixed seed, 8 for version 1 and 9 for version 2, makes a failing round repeatable.
  std::mt19937 random(7 + version());
  for (int round = 0; round < 40; ++round) {
    // Band limits below 36 make the processor's own in-use rule matter.
    for (int& limit : store.eqValidNumbers) {
      // Both ends are included, so an output with all 36 bands can occur as well.
      limit = std::uniform_int_distribution<int>(4, 36)(random);
    }
    // Taken from the store, which the round before left at its `to`.
    Tuning base = Tuning::of(store);
    // Values that no message changes; the round number makes them differ between rounds, so a
    // stale copy would show.
    base.mode.reserved = {round, 1, 2, 3};
    base.mode.highLevelInputs[round % kHighLevelInputCount].unavailable = 1;
    // `from` and `to` both descend from base and agree on the reserved bytes and availability. In
    // odd rounds `to` gets 1 + round % 5 draws, for example four in round 3.
    Tuning from = testkit::randomTuning(random, base);
    // Far pairs change nearly everything; near ones a few fields, as one undo step does.
    Tuning to = round % 2 == 0 ? testkit::randomTuning(random, base)
                               : testkit::nearbyTuning(random, from, 1 + round % 5);
    // Built once the band limits and `from` are settled, as the constructor copies both into the
    // processor.
    testkit::ProcessorMirror processor(from, store);
    transport.frames.clear();
    TuningSync::moveTo(from, to, store, the<MessageCenter>(), version());

    processor.apply(transport.frames);
    // The processor must arrive at `to` through the frames alone; `to.solos` is passed in because
    // solos are never sent.
    EXPECT_EQ(testkit::firstDifference(processor.tuning(to.solos), to), "") << "round " << round;
    // The application's own store has to arrive at the same tuning as the processor.
    EXPECT_TRUE(to.matches(store)) << "round " << round;
    // An empty list means no message was rejected, which the field comparison alone might not
    // reveal.
    EXPECT_EQ(processor.lines(), std::vector<std::string>{}) << "round " << round;
  }
}

// One change each, in the order the messages go out. Outputs of the equalizer cases differ, so
// all of them together give the codes of the table in order.
struct Change {
  // Printed when the case fails, to tell the entries apart.
  const char* what;
  std::function<void(Tuning&)> apply;
  // Expected codes in sending order; an empty list means the change sends nothing.
  std::vector<int> v1Codes;
  // Differs from v1Codes for gain, frequency and Q edits. A band that only comes into use goes as
  // 0x42 in both versions, 0x40 plus output 2.
  std::vector<int> v2Codes;
};

const std::vector<Change>& changes() {
  // Static, so the table is built once and the returned reference stays valid.
  static const std::vector<Change> kChanges = {
      {"output 3 level", [](Tuning& t) { t.mode.outputVolumes[3] = -1025; }, {0x13}, {0x13}},
      {"output 15 delay", [](Tuning& t) { t.mode.delays[15] = 1000; }, {0x2F}, {0x2F}},
      {"output 2 polarity", [](Tuning& t) { t.mode.phases[2] = 1; }, {0x32}, {0x32}},
      {"output 0 band 7 gain",
       [](Tuning& t) {
         // Version 1 adds the output to the code, 0x40 + 0 here, while version 2 uses 0xE0 for a
         // band gain on any output.
         t.mode.eqBands[0][7] = {1, 300, 100, 70};
       },
       {0x40},
       {0xE0}},
      {"output 1 band 7 frequency",
       [](Tuning& t) { t.mode.eqBands[1][7].frequency = 110; },
       {0x81},
       {0xE2}},
      {"output 2 band 9 in use, gain unchanged",
       [](Tuning& t) { t.mode.eqBands[2][9].active = 1; },
       {0x42},
       {0x42}},
      {"output 4 two band gains",
       [](Tuning& t) {
         // In version 1 one message covers both bands of output 4, 0x40 + 4 = 0x44; version 2
         // sends one 0xE0 per band.
         t.mode.eqBands[4][1] = {1, -600, 25, 70};
         t.mode.eqBands[4][30] = {1, 250, 7300, 100};
       },
       {0x44},
       {0xE0, 0xE0}},
      {"output 6 band 3 Q", [](Tuning& t) { t.mode.eqBands[6][3].qValue = 25; }, {0x76}, {0xE1}},
      {"output 5 high-pass slope",
       [](Tuning& t) { t.mode.crossOvers[5].highSlope = -24; },
       {0x51},
       {0x51}},
      {"master level", [](Tuning& t) { t.mode.masterVolume = -7; }, {0x07}, {0x07}},
      {"mix slot 1 to output 4", [](Tuning& t) { t.mode.mixRoutes[1][4] = 80; }, {0x0D}, {0x0D}},
      {"low-level input 2 polarity",
       [](Tuning& t) { t.mode.lowLevelInputs[2].phase = 1; },
       {0x0D},
       {0x0D}},
      {"mix slot sources", [](Tuning& t) { t.mode.mixSources[5] = 255; }, {0xF8}, {0xF8}},
      {"noise gate 1 on", [](Tuning& t) { t.mode.noiseGates[1].on = 1; }, {0x0E}, {0x0E}},
      {"frequency mix", [](Tuning& t) { t.mode.frequencyMix[1] = 70; }, {0xF2}, {0xF2}},
      {"output 9 muted", [](Tuning& t) { t.mutes[9] = 1; }, {0x03}, {0x03}},
      {"source", [](Tuning& t) { t.source = 3; }, {0x05}, {0x05}},
      {"input 2 name", [](Tuning& t) { t.inputNames[2] = "SUB"; }, {0xF4}, {0xF4}},
      {"Bluetooth slave", [](Tuning& t) { t.bluetoothSlave = true; }, {0xF5}, {0xF5}},
      {"solo (the application's own)", [](Tuning& t) { t.solos[4] = true; }, {}, {}},
  };
  return kChanges;
}

TEST_P(TuningSyncTest, EachChangedParameterIsOneMessageOfTheModelsKind) {
  const Tuning start = Tuning::of(store);
  Tuning all = start;
  std::vector<int> allCodes;
  for (const Change& change : changes()) {
    Tuning to = start;
    change.apply(to);
    // Collects the changes in table order, and allCodes grows alongside, so the combined move can
    // be checked after the loop.
    change.apply(all);
    const std::vector<int>& expected = version() == 1 ? change.v1Codes : change.v2Codes;
    allCodes.insert(allCodes.end(), expected.begin(), expected.end());
    EXPECT_EQ(codesBetween(start, to), expected) << change.what;
  }
  // Holds only while the table follows the sending order and no two entries merge into one
  // message; place a new entry accordingly.
  EXPECT_EQ(codesBetween(start, all), allCodes);
  // Equal tunings send nothing.
  EXPECT_EQ(codesBetween(all, all), std::vector<int>{});
}

TEST_P(TuningSyncTest, AnInputsPolarityAloneGoesWithItsEntryForOutputZero) {
  Tuning from = Tuning::of(store);
  Tuning to = from;
  to.mode.mixInputs[1].phase = 1;
  // With level 0 on both sides, polarity is the only difference, and the last byte is 0x80 with no
  // level bits mixed in.
  to.mode.mixRoutes[1][0] = 0;
  from.mode.mixRoutes[1][0] = 0;
  TuningSync::moveTo(from, to, store, the<MessageCenter>(), version());
  // Mix slot 1 travels as digital input 3, its polarity in bit 7.
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0x0D, "02 03 00 80")});
}

}  // namespace
}  // namespace orlivo
