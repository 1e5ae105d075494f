/*
 * Reads and writes the equalizer bands in the store's working copy and turns the edits into
 * messages for the processor. A setter first announces the edit to the undo hooks, then writes the
 * store, queues the message and notifies last. Single-band edits wait in one set of timers per
 * quantity, and the kind of message is chosen only when a timer fires. Copies, suggested
 * equalizers and resets skip the timers and send whole-channel messages at once. Both routes take
 * their messages from one table indexed by quantity.
 */
#include "app/model/equalizer.h"

#include <algorithm>
#include <string>

#include "app/model/channel_copy.h"
#include "app/model/decimal_rounding.h"
#include "app/platform/log.h"
#include "app/protocol/equalizer_messages.h"
#include "app/protocol/message_center.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"

namespace orlivo {

namespace {

// Bands a 31-band processor does not have (25, 125, 565, 6800 and 7300 Hz by default).
constexpr int kMissingOn31Bands[] = {1, 8, 15, 29, 30};
constexpr int kReducedBandCount = 31;

// The two messages of an equalizer quantity: one band's, and the whole channel's (all 36 bands).
struct QuantityMessages {
  void (*sendBand)(MessageCenter& messages, int output, int band);
  void (*sendChannel)(MessageCenter& messages, int output);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr; that is why the message center comes in as an argument.
template <class BandMessage, class ChannelMessage>
constexpr QuantityMessages messagesOf() {
  return {
      [](MessageCenter& messages, int output, int band) {
        messages.sendMessage(BandMessage(output, band));
      },
      [](MessageCenter& messages, int output) { messages.sendMessage(ChannelMessage(output)); }};
}

// Indexed by Equalizer::Quantity: gain, frequency, Q.
constexpr QuantityMessages kQuantityMessages[] = {
    messagesOf<GainMessage, EqualizerGainMessage>(),
    messagesOf<FrequencyMessage, EqualizerFrequencyMessage>(),
    messagesOf<QValueMessage, EqualizerQValueMessage>(),
};

}  // namespace

Equalizer::Equalizer(ModelServices& services)
    : FeatureModel(services, RefreshOrder::kEqualizer),
      _store(services.store),
      _deviceState(services.deviceState),
      _messages(services.messages),
      _log(services.log, LogModule::kModel),
      _gainTimers(services.scheduler, services.pendingEdits),
      _frequencyTimers(services.scheduler, services.pendingEdits),
      _qTimers(services.scheduler, services.pendingEdits) {}

// Neither overload checks its indices: callers must pass an output of 0..15 and a band of 0..35.
const EqualizerModel& Equalizer::bandOf(int output, int band) const {
  return _store.activeMode.eqBands[output][band];
}

EqualizerModel& Equalizer::bandOf(int output, int band) {
  return _store.activeMode.eqBands[output][band];
}

// Dividing by 100.0 rather than 100 keeps the fraction: a stored -1250 reads as -12.5 dB.
double Equalizer::gainDb(int output, int band) const { return bandOf(output, band).gain / 100.0; }

int Equalizer::frequencyHz(int output, int band) const { return bandOf(output, band).frequency; }

double Equalizer::qValue(int output, int band) const { return bandOf(output, band).qValue / 10.0; }

double Equalizer::currentGainDb(int band) const { return gainDb(currentChannel(), band); }

int Equalizer::currentFrequencyHz(int band) const { return frequencyHz(currentChannel(), band); }

double Equalizer::currentQValue(int band) const { return qValue(currentChannel(), band); }

// Any band count other than 31 leaves all 36 bands enabled; with 31, the five listed bands drop
// out (36 - 5 = 31).
bool Equalizer::enabled(int band) const {
  if (_store.eqBandCount != kReducedBandCount) {
    return true;
  }
  return std::find(std::begin(kMissingOn31Bands), std::end(kMissingOn31Bands), band) ==
         std::end(kMissingOn31Bands);
}

// Writes the store only: announcing the edit, sending and notifying are left to setGain and
// applyBands, which both come through here so that the output's band limit is applied the same
// way.
void Equalizer::applyGain(int output, int band, int gainCentiDb) {
  if (gainCentiDb == 0) {
    _log.debug("判断: gain == 0");
  }
  // A band beyond the processor's limit keeps its gain but stays out of use.
  applyBandGain(_store.activeMode.eqBands[output], band, gainCentiDb,
                _store.eqValidNumbers[output]);
}

void Equalizer::setGain(const OutputList& outputs, int band, double gainDb, bool send) {
  // Must come before the first write, because the undo step keeps the state from before the edit.
  // A call without send counts as a move within a drag, and one with send as its release, so a
  // whole drag becomes one step. The label names the first output only, so the list must not be
  // empty.
  willEdit({.kind = EditKind::kBandGain, .output = outputs.front(), .band = band},
           send ? EditPhase::kRelease : EditPhase::kMove);
  _log.debugLazily([&] { return "有效: " + listText(_store.eqValidNumbers); });
  // 3.456 dB becomes 345.6 and is stored as 346.
  int g = roundHalfAwayFromZero(gainDb * 100.0);
  _log.debugLazily([&] {
    return "Gain: " + listText(outputs) + " " + std::to_string(band) + " Gain:" + std::to_string(g);
  });
  for (int output : outputs) {
    applyGain(output, band, g);
    if (send) {
      // The key holds output and band, so linked outputs wait separately and neither replaces the
      // other's message. The callback carries no gain, only the place.
      _gainTimers.schedule({output, band},
                           [this, output, band] { sendQuantity(Quantity::kGain, output, band); });
    }
  }
  notify();
}

void Equalizer::setFrequency(const OutputList& outputs, int band, int frequencyHz, bool send) {
  willEdit({.kind = EditKind::kBandFrequency, .output = outputs.front(), .band = band},
           send ? EditPhase::kRelease : EditPhase::kMove);
  _log.debugLazily([&] {
    return listText(outputs) + " " + std::to_string(band) +
           " Frequency:" + std::to_string(frequencyHz);
  });
  for (int output : outputs) {
    bandOf(output, band).frequency = frequencyHz;
    if (send) {
      _frequencyTimers.schedule({output, band}, [this, output, band] {
        sendQuantity(Quantity::kFrequency, output, band);
      });
    }
  }
  notify();
}

// Without a send flag there is no release to report, so the edit is announced as continuous and
// its undo step ends once the value rests.
void Equalizer::setQValue(const OutputList& outputs, int band, double q) {
  willEdit({.kind = EditKind::kBandQ, .output = outputs.front(), .band = band},
           EditPhase::kContinuous);
  _log.debugLazily(
      [&] { return listText(outputs) + " " + std::to_string(band) + " " + numberText(q); });
  // 0.75 becomes 7.5 and is stored as 8, so qValue() then returns 0.8.
  int v = roundHalfAwayFromZero(q * 10.0);
  for (int output : outputs) {
    bandOf(output, band).qValue = v;
    _qTimers.schedule({output, band},
                      [this, output, band] { sendQuantity(Quantity::kQValue, output, band); });
  }
  notify();
}

bool Equalizer::usesWholeChannelMessages() const { return _deviceState.protocolVersion == 1; }

// The quantity's enum value is the table index, so the order of Quantity and of kQuantityMessages
// must stay the same. The protocol version is read here, at sending time, and not when the edit
// was queued.
void Equalizer::sendQuantity(Quantity quantity, int output, int band) {
  const QuantityMessages& messages = kQuantityMessages[static_cast<int>(quantity)];
  if (usesWholeChannelMessages()) {
    messages.sendChannel(_messages, output);
  } else {
    messages.sendBand(_messages, output, band);
  }
}

bool Equalizer::linkActive() const { return _linked || _deviceState.channelsLinked; }

// The shown output comes first: the setters label the undo step with the front of the list.
OutputList Equalizer::editedChannels() const {
  if (!linkActive()) {
    return {_currentChannel};
  }
  return {_currentChannel, pairedOutput(_currentChannel)};
}

// Announces no edit of its own, so the copy belongs to the undo step of the edit made just before
// it.
void Equalizer::linkedSend() {
  if (!linkActive()) {
    return;
  }
  copyBandsAndSend(_currentChannel, pairedOutput(_currentChannel));
}

void Equalizer::copyBands(int from, const OutputList& targets) {
  if (targets.empty()) {
    return;
  }
  // Every band of the targets changes at once: one edit of whole channels, undone as one.
  willEdit({.kind = EditKind::kBand, .output = targets.front()}, EditPhase::kSingle);
  for (int to : targets) {
    copyBandsAndSend(from, to);
  }
  notify();
}

// The values are copied before anything is sent, and the flags tell which quantities differed. If
// only the gain of one band differed, a single gain message goes out; if the channels already
// matched, none does.
void Equalizer::copyBandsAndSend(int from, int to) {
  BandChanges changes = copyBandValues(_store.activeMode, from, to);
  // Copies always go out as whole-channel messages, whatever the protocol version.
  if (changes.gain) {
    kQuantityMessages[static_cast<int>(Quantity::kGain)].sendChannel(_messages, to);
  }
  if (changes.frequency) {
    kQuantityMessages[static_cast<int>(Quantity::kFrequency)].sendChannel(_messages, to);
  }
  if (changes.qValue) {
    kQuantityMessages[static_cast<int>(Quantity::kQValue)].sendChannel(_messages, to);
  }
}

void Equalizer::applyBands(const OutputList& outputs, const std::vector<BandValues>& bands) {
  // Returning before the announcement keeps an empty call from opening an undo step, and front()
  // below needs at least one output.
  if (outputs.empty() || bands.empty()) {
    return;
  }
  willEdit({.kind = EditKind::kSuggestedEqualizer, .output = outputs.front()}, EditPhase::kSingle);
  for (int output : outputs) {
    for (const BandValues& values : bands) {
      applyGain(output, values.band, roundHalfAwayFromZero(values.gainDb * 100.0));
      bandOf(output, values.band).frequency = values.frequencyHz;
      bandOf(output, values.band).qValue = roundHalfAwayFromZero(values.q * 10.0);
    }
    // Sending waits until all bands of this output are written, so the cost is three messages per
    // output however many bands were given, six for a linked pair. Unlike a copy, this sends
    // quantities that did not change too.
    for (Quantity quantity : {Quantity::kGain, Quantity::kFrequency, Quantity::kQValue}) {
      kQuantityMessages[static_cast<int>(quantity)].sendChannel(_messages, output);
    }
  }
  notify();
}

void Equalizer::resetGains(const OutputList& outputs) {
  willEdit({.kind = EditKind::kEqualizerReset, .output = outputs.front()}, EditPhase::kSingle);
  for (int output : outputs) {
    for (EqualizerModel& band : _store.activeMode.eqBands[output]) {
      band.gain = 0;
      // The in-use flag is cleared together with the gain, since applyGain, which otherwise keeps
      // the two in step, is bypassed here.
      band.active = 0;
    }
    kQuantityMessages[static_cast<int>(Quantity::kGain)].sendChannel(_messages, output);
  }
  notify();
}

}  // namespace orlivo
