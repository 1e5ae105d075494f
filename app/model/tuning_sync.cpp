/*
 * Compares two tunings field by field and turns each difference into messages that carry only
 * indexes, such as an output or a band. moveTo builds that list with between, writes the target
 * into the store and only then sends, because each message picks up its values from the store as
 * it goes out. Equalizer bands take a path of their own: the protocol version picks whole-channel
 * or single-band messages, and a prediction of the in-use flags decides whether single gains are
 * enough.
 */
#include "app/model/tuning_sync.h"

#include <utility>

#include "app/protocol/device_messages.h"
#include "app/protocol/equalizer_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"
#include "app/protocol/routing_messages.h"
#include "app/store/data_center.h"

namespace orlivo {

namespace {

using Bands = std::array<EqualizerModel, kBandCount>;
using Messages = TuningSync::Messages;

// The kind separates an input's name from the output's name with the same index, as both go out as
// a RenameMessage.
constexpr int kInputNameKind = 0;
constexpr int kOutputNameKind = 1;

template <class M, class... Args>
void add(Messages& out, Args... args) {
  out.push_back(std::make_unique<M>(args...));
}

// One message per output whose value in the per-output list differs.
template <class M, class List>
void addPerOutput(Messages& out, const List& from, const List& to) {
  // Needs only != on the elements, so a crossover that differs in several settings still gives one
  // message for its output.
  for (int o = 0; o < kOutputCount; ++o) {
    if (from[o] != to[o]) {
      add<M>(out, o);
    }
  }
}

// What the processor makes of the in-use flags when it gets each changed gain on its own.
bool singleGainsReachMask(const Bands& from, const Bands& to, int bandLimit) {
  // Replays the changed gains on a copy of the starting bands, in the ascending order in which
  // addChangedBands would send them, then compares the flags with the target's. When a flag
  // differs but no gain does, nothing is replayed, the copy keeps the old flag and the result is
  // false.
  Bands predicted = from;
  for (int b = 0; b < kBandCount; ++b) {
    if (from[b].gain != to[b].gain) {
      applyBandGain(predicted, b, to[b].gain, bandLimit);
    }
  }
  for (int b = 0; b < kBandCount; ++b) {
    if (predicted[b].active != to[b].active) {
      return false;
    }
  }
  return true;
}

// The bands of one quantity that differ, as single-band messages.
template <class M>
void addChangedBands(Messages& out, int output, const Bands& from, const Bands& to,
                     int EqualizerModel::*field) {
  for (int b = 0; b < kBandCount; ++b) {
    if (from[b].*field != to[b].*field) {
      add<M>(out, output, b);
    }
  }
}

bool anyDiffers(const Bands& from, const Bands& to, int EqualizerModel::*field) {
  for (int b = 0; b < kBandCount; ++b) {
    if (from[b].*field != to[b].*field) {
      return true;
    }
  }
  return false;
}

// Sends at most three messages however many bands differ: new gains in bands 3 and 7 with a new
// frequency in band 3 give one gain message and one frequency message.
void addWholeChannel(Messages& out, int output, const Bands& from, const Bands& to) {
  // Every whole-channel message carries the mask, so the gains' one also carries a mask change.
  if (anyDiffers(from, to, &EqualizerModel::gain) ||
      anyDiffers(from, to, &EqualizerModel::active)) {
    add<EqualizerGainMessage>(out, output);
  }
  if (anyDiffers(from, to, &EqualizerModel::frequency)) {
    add<EqualizerFrequencyMessage>(out, output);
  }
  if (anyDiffers(from, to, &EqualizerModel::qValue)) {
    add<EqualizerQValueMessage>(out, output);
  }
}

void addSingleBands(Messages& out, int output, const Bands& from, const Bands& to, int bandLimit) {
  if (singleGainsReachMask(from, to, bandLimit)) {
    addChangedBands<GainMessage>(out, output, from, to, &EqualizerModel::gain);
  } else {
    // Reached even when no gain differs, since a change of flags alone has no single-band message
    // to carry it. Frequencies and Q values still go band by band below.
    add<EqualizerGainMessage>(out, output);
  }
  addChangedBands<FrequencyMessage>(out, output, from, to, &EqualizerModel::frequency);
  addChangedBands<QValueMessage>(out, output, from, to, &EqualizerModel::qValue);
}

void addEqualizers(Messages& out, const ModeModel& from, const ModeModel& to, int protocolVersion,
                   const std::array<int, kOutputCount>& bandLimits) {
  for (int o = 0; o < kOutputCount; ++o) {
    if (from.eqBands[o] == to.eqBands[o]) {
      continue;
    }
    // Any version other than 1 takes the single-band path, the only one that uses the band limit.
    if (protocolVersion == 1) {
      addWholeChannel(out, o, from.eqBands[o], to.eqBands[o]);
    } else {
      addSingleBands(out, o, from.eqBands[o], to.eqBands[o], bandLimits[o]);
    }
  }
}

// A changed entry goes as its own message, which also carries its input's polarity; an input
// whose polarity alone changed goes with its entry for output 0, as the mix model sends it.
void addRoutes(Messages& out, const ModeModel& from, const ModeModel& to) {
  for (int g = 0; g < kRouteGroupCount; ++g) {
    auto fromRoutes = from.routes(g);
    auto toRoutes = to.routes(g);
    for (int i = 0; i < inputCountOfGroup(g); ++i) {
      // Tells whether a changed entry has already taken this input's polarity along. With new
      // entries for outputs 2 and 5 and a new polarity, two messages go and no third for output 0;
      // with the polarity alone, just the one for output 0 goes.
      bool sent = false;
      for (int o = 0; o < kOutputCount; ++o) {
        if (fromRoutes[i][o] != toRoutes[i][o]) {
          add<MixMessage>(out, g, i, o);
          sent = true;
        }
      }
      if (!sent && from.inputs(g)[i].phase != to.inputs(g)[i].phase) {
        add<MixMessage>(out, g, i, 0);
      }
    }
  }
}

template <class M, class Value>
void addIfChanged(Messages& out, const Value& from, const Value& to) {
  if (from != to) {
    add<M>(out);
  }
}

void addNames(Messages& out, const Tuning& from, const Tuning& to) {
  for (int i = 0; i < kOutputCount; ++i) {
    if (from.inputNames[i] != to.inputNames[i]) {
      add<RenameMessage>(out, kInputNameKind, i);
    }
  }
  for (int i = 0; i < kOutputCount; ++i) {
    if (from.outputNames[i] != to.outputNames[i]) {
      add<RenameMessage>(out, kOutputNameKind, i);
    }
  }
}

}  // namespace

Messages TuningSync::between(const Tuning& from, const Tuning& to, int protocolVersion,
                             const std::array<int, kOutputCount>& bandLimits) {
  Messages out;
  const ModeModel& a = from.mode;
  const ModeModel& b = to.mode;
  // The order of these calls is the order in which the processor gets the changes.
  addPerOutput<VolumeMessage>(out, a.outputVolumes, b.outputVolumes);
  addPerOutput<DelayMessage>(out, a.delays, b.delays);
  addPerOutput<PhaseMessage>(out, a.phases, b.phases);
  addEqualizers(out, a, b, protocolVersion, bandLimits);
  addPerOutput<CrossOverMessage>(out, a.crossOvers, b.crossOvers);
  addIfChanged<MasterVolumeMessage>(out, a.masterVolume, b.masterVolume);
  addRoutes(out, a, b);
  addIfChanged<MixMaskMessage>(out, a.mixSources, b.mixSources);
  addIfChanged<NoiseMessage>(out, a.noiseGates, b.noiseGates);
  addIfChanged<FrequencyMixMessage>(out, a.frequencyMix, b.frequencyMix);
  addPerOutput<MuteMessage>(out, from.mutes, to.mutes);
  addIfChanged<SourceMessage>(out, from.source, to.source);
  addNames(out, from, to);
  addIfChanged<BluetoothSlaveMessage>(out, from.bluetoothSlave, to.bluetoothSlave);
  return out;
}

std::size_t TuningSync::moveTo(const Tuning& from, const Tuning& to, DataCenter& store,
                               MessageCenter& messages, int protocolVersion) {
  // The list must be complete before the loop sends, but it may be built before the store is
  // written, as between looks only at the two tunings and the limits.
  Messages out = between(from, to, protocolVersion, store.eqValidNumbers);
  to.applyTo(store);
  for (const auto& message : out) {
    messages.sendMessage(*message);
  }
  // Equal tunings give 0, though the store has been written all the same.
  return out.size();
}

}  // namespace orlivo
