/*
 * Replays the application's frames on a virtual processor and reads back what it plays, next to
 * generators for the tunings to start from and move to. A test draws a start and a target, builds
 * a ProcessorMirror on the start, calls apply with the sent frames and passes the result of
 * tuning, with the target, to firstDifference. The generators draw from the caller's random
 * engine, so the order of the draws decides which tunings a seed gives.
 */
#include "tests/model/processor_mirror.h"

#include <string>
#include <utility>

#include "tests/simulator/app_frames.h"

namespace orlivo::testkit {

namespace {

// randomCrossOver picks indexes 0 to 7, so its range has to change with the length of this table.
// There is no -42, so a slope cannot be computed as a multiple of -6.
constexpr int kSlopes[] = {0, -6, -12, -18, -24, -30, -36, -48};

// Both ends are included, so callers pass count - 1 as high for an index; low must not exceed
// high.
int pick(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool coin(std::mt19937& random) { return pick(random, 0, 1) == 1; }

void randomBand(std::mt19937& random, EqualizerModel& band) {
  band.active = pick(random, 0, 1);
  // In hundredths of a dB: -12 to +12 dB.
  band.gain = pick(random, -1200, 1200);
  band.frequency = pick(random, 20, 20000);
  band.qValue = pick(random, 1, 255);
}

void randomCrossOver(std::mt19937& random, CrossOverModel& c) {
  c.highFrequency = pick(random, 20, 20000);
  c.highSlope = kSlopes[pick(random, 0, 7)];
  c.lowFrequency = pick(random, 20, 20000);
  c.lowSlope = kSlopes[pick(random, 0, 7)];
}

void randomGate(std::mt19937& random, NoiseModel& gate) {
  gate.on = pick(random, 0, 1);
  gate.value = pick(random, -90, -50);
  gate.time = pick(random, 1, 20);
  gate.standby = coin(random);
}

std::string randomName(std::mt19937& random) {
  std::string name;
  // Length 0 is drawn too, so empty names are covered, and a name can fill kNameBytes exactly
  // because each letter is one byte.
  int length = pick(random, 0, kNameBytes);
  for (int i = 0; i < length; ++i) {
    name += static_cast<char>(pick(random, 'A', 'Z'));
  }
  return name;
}

// Whole multiples of 25 hundredths, from -2000 to 2000, that is -20 to +20 dB.
int randomLevel(std::mt19937& random) { return 25 * pick(random, -80, 80); }
// About half the slots come out empty; drawing only from the wide input range would never give an
// empty one.
int randomMixSource(std::mt19937& random) {
  return coin(random) ? kEmptyMixSlot : pick(random, 0, kHighLevelInputCount - 1);
}
// Half the draws give 255, the value FrequencyMix::newTurn stores for both levels, the others 0 to
// 100.
int randomMixLevel(std::mt19937& random) { return coin(random) ? 255 : pick(random, 0, 100); }

// Changes one element of one kind at random; together they cover every edited field.
using Mutator = void (*)(std::mt19937&, Tuning&);
// nearbyTuning takes the length from the array, so a new entry is drawn without further changes.
// Entries that draw a value may hit the old one and change nothing; the two that flip a value do
// change it.
const Mutator kMutators[] = {
    [](std::mt19937& r, Tuning& t) { t.mode.outputVolumes[pick(r, 0, 15)] = randomLevel(r); },
    [](std::mt19937& r, Tuning& t) { t.mode.delays[pick(r, 0, 15)] = pick(r, 0, 1000); },
    [](std::mt19937& r, Tuning& t) { t.mode.phases[pick(r, 0, 15)] = pick(r, 0, 1); },
    [](std::mt19937& r, Tuning& t) {
      randomBand(r, t.mode.eqBands[pick(r, 0, 15)][pick(r, 0, 35)]);
    },
    [](std::mt19937& r, Tuning& t) {
      // Leaves the band's active flag, frequency and Q alone, where the entry above redraws all
      // four.
      t.mode.eqBands[pick(r, 0, 15)][pick(r, 0, 35)].gain = pick(r, -1200, 1200);
    },
    [](std::mt19937& r, Tuning& t) { randomCrossOver(r, t.mode.crossOvers[pick(r, 0, 15)]); },
    [](std::mt19937& r, Tuning& t) { t.mode.masterVolume = pick(r, -30, 5); },
    [](std::mt19937& r, Tuning& t) {
      // The group comes first because the number of inputs to pick from depends on it.
      int g = pick(r, 0, kRouteGroupCount - 1);
      t.mode.routes(g)[pick(r, 0, inputCountOfGroup(g) - 1)][pick(r, 0, 15)] = pick(r, 0, 100);
    },
    [](std::mt19937& r, Tuning& t) {
      int g = pick(r, 0, kRouteGroupCount - 1);
      InputModel& input = t.mode.inputs(g)[pick(r, 0, inputCountOfGroup(g) - 1)];
      // Turns 0 into 1 and 1 into 0.
      input.phase = 1 - input.phase;
    },
    [](std::mt19937& r, Tuning& t) { t.mode.mixSources[pick(r, 0, 5)] = randomMixSource(r); },
    [](std::mt19937& r, Tuning& t) { randomGate(r, t.mode.noiseGates[pick(r, 0, 2)]); },
    [](std::mt19937& r, Tuning& t) {
      // Braces evaluate their elements from left to right, so a seed gives the same three values
      // with any compiler's evaluation order for function arguments.
      t.mode.frequencyMix = {pick(r, 0, 1), randomMixLevel(r), randomMixLevel(r)};
    },
    [](std::mt19937& r, Tuning& t) { t.mutes[pick(r, 0, 15)] = pick(r, 0, 1); },
    [](std::mt19937& r, Tuning& t) { t.solos[pick(r, 0, 15)] = coin(r); },
    [](std::mt19937& r, Tuning& t) { t.source = pick(r, 0, kSourceCount - 1); },
    [](std::mt19937& r, Tuning& t) { t.inputNames[pick(r, 0, 15)] = randomName(r); },
    [](std::mt19937& r, Tuning& t) { t.outputNames[pick(r, 0, 15)] = randomName(r); },
    [](std::mt19937& /*random*/, Tuning& t) { t.bluetoothSlave = !t.bluetoothSlave; },
};

}  // namespace

// The callback writes to _lines, which the class declares before _processor so that it exists
// first and is destroyed last. Keep that order.
ProcessorMirror::ProcessorMirror(const Tuning& tuning, const DataCenter& store)
    : _processor({}, [this](const std::string& line) { _lines.push_back(line); }) {
  // Replies are discarded; tests judge the processor by its memory and its diagnostic lines.
  _processor.setOutput([](const Bytes& /*reply*/) {});
  _processor.receive(initFrame());
  _processor.receive(authenticate(ProcessorSettings::kDefaultPassword));
  // Written straight into memory after the login frames, so the starting tuning does not depend on
  // the messages under test.
  tuning.applyTo(_processor.memory());
  _processor.memory().eqValidNumbers = store.eqValidNumbers;
}

void ProcessorMirror::apply(const std::vector<Bytes>& frames, std::size_t from) {
  // With from at or past the end, nothing is applied.
  for (std::size_t i = from; i < frames.size(); ++i) {
    _processor.receive(frames[i]);
  }
}

Tuning ProcessorMirror::tuning(const std::array<bool, kOutputCount>& solos) const {
  Tuning t = Tuning::of(_processor.memory());
  // Because the solos are copied from the argument, comparing with the tuning they came from
  // cannot show a difference in them.
  t.solos = solos;
  return t;
}

Tuning randomTuning(std::mt19937& random, const Tuning& base) {
  // Starting from a copy carries over whatever is not drawn below, such as the reserved bytes.
  Tuning t = base;
  ModeModel& m = t.mode;
  for (int o = 0; o < kOutputCount; ++o) {
    m.outputVolumes[o] = randomLevel(random);
    m.delays[o] = pick(random, 0, 1000);
    m.phases[o] = pick(random, 0, 1);
    for (EqualizerModel& band : m.eqBands[o]) {
      randomBand(random, band);
    }
    randomCrossOver(random, m.crossOvers[o]);
    t.mutes[o] = pick(random, 0, 1);
    t.solos[o] = coin(random);
    t.inputNames[o] = randomName(random);
    t.outputNames[o] = randomName(random);
  }
  m.masterVolume = pick(random, -30, 5);
  for (int g = 0; g < kRouteGroupCount; ++g) {
    for (int i = 0; i < inputCountOfGroup(g); ++i) {
      for (int& percentage : m.routes(g)[i]) {
        percentage = pick(random, 0, 100);
      }
      // Sets only the phase; replacing the whole InputModel would lose the input's availability
      // taken from base.
      m.inputs(g)[i].phase = pick(random, 0, 1);
    }
  }
  for (int& source : m.mixSources) {
    source = randomMixSource(random);
  }
  for (NoiseModel& gate : m.noiseGates) {
    randomGate(random, gate);
  }
  m.frequencyMix = {pick(random, 0, 1), randomMixLevel(random), randomMixLevel(random)};
  t.source = pick(random, 0, kSourceCount - 1);
  t.bluetoothSlave = coin(random);
  return t;
}

Tuning nearbyTuning(std::mt19937& random, const Tuning& base, int changes) {
  Tuning t = base;
  constexpr int kLast = static_cast<int>(std::size(kMutators)) - 1;
  // changes counts draws, not distinct fields: two draws may hit the same field, and a flip drawn
  // twice undoes itself.
  for (int i = 0; i < changes; ++i) {
    kMutators[pick(random, 0, kLast)](random, t);
  }
  return t;
}

std::string firstDifference(const Tuning& a, const Tuning& b) {
  const ModeModel& x = a.mode;
  const ModeModel& y = b.mode;
  // The comparisons all run before the loop, and the first unequal entry in this order is
  // reported. A field without an entry here can differ unnoticed, so a new tuning field needs a
  // line.
  const std::pair<const char*, bool> fields[] = {
      {"outputVolumes", x.outputVolumes == y.outputVolumes},
      {"delays", x.delays == y.delays},
      {"phases", x.phases == y.phases},
      {"eqBands", x.eqBands == y.eqBands},
      {"crossOvers", x.crossOvers == y.crossOvers},
      {"reserved", x.reserved == y.reserved},
      {"masterVolume", x.masterVolume == y.masterVolume},
      {"highLevelRoutes", x.highLevelRoutes == y.highLevelRoutes},
      {"highLevelInputs", x.highLevelInputs == y.highLevelInputs},
      {"lowLevelRoutes", x.lowLevelRoutes == y.lowLevelRoutes},
      {"lowLevelInputs", x.lowLevelInputs == y.lowLevelInputs},
      {"digitalRoutes", x.digitalRoutes == y.digitalRoutes},
      {"digitalInputs", x.digitalInputs == y.digitalInputs},
      {"mixSources", x.mixSources == y.mixSources},
      {"mixRoutes", x.mixRoutes == y.mixRoutes},
      {"mixInputs", x.mixInputs == y.mixInputs},
      {"noiseGates", x.noiseGates == y.noiseGates},
      {"frequencyMix", x.frequencyMix == y.frequencyMix},
      {"inputNames", a.inputNames == b.inputNames},
      {"outputNames", a.outputNames == b.outputNames},
      {"mutes", a.mutes == b.mutes},
      {"solos", a.solos == b.solos},
      {"source", a.source == b.source},
      {"bluetoothSlave", a.bluetoothSlave == b.bluetoothSlave},
  };
  for (const auto& [name, equal] : fields) {
    if (!equal) {
      return name;
    }
  }
  return "";
}

}  // namespace orlivo::testkit
