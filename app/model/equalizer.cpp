#include "app/model/equalizer.h"

#include <algorithm>
#include <string>

#include "app/model/decimal_rounding.h"
#include "app/platform/app_context.h"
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

}  // namespace

Equalizer::Equalizer() : FeatureModel(RefreshOrder::kEqualizer) {}

Equalizer& Equalizer::instance() { return AppContext::current().get<Equalizer>(); }

EqualizerModel& Equalizer::bandOf(int output, int band) {
  return activeMode().eqBands[output][band];
}

double Equalizer::gain(int output, int band) const { return bandOf(output, band).gain / 100.0; }

int Equalizer::frequency(int output, int band) const { return bandOf(output, band).frequency; }

double Equalizer::qValue(int output, int band) const { return bandOf(output, band).qValue / 10.0; }

double Equalizer::currentGain(int band) {
  const Equalizer& eq = instance();
  return eq.gain(eq.currentChannel(), band);
}

int Equalizer::currentFrequency(int band) {
  const Equalizer& eq = instance();
  return eq.frequency(eq.currentChannel(), band);
}

double Equalizer::currentQValue(int band) {
  const Equalizer& eq = instance();
  return eq.qValue(eq.currentChannel(), band);
}

bool Equalizer::enabled(int band) const {
  if (store().eqBandCount != kReducedBandCount) {
    return true;
  }
  return std::find(std::begin(kMissingOn31Bands), std::end(kMissingOn31Bands), band) ==
         std::end(kMissingOn31Bands);
}

bool Equalizer::isEnabled(int band) { return instance().enabled(band); }

void Equalizer::applyGain(int output, int band, int gain) {
  EqualizerModel& target = bandOf(output, band);
  target.gain = gain;
  if (gain == 0) {
    logLine("判断: gain == 0");
    target.active = 0;
    return;
  }
  const auto& bands = activeMode().eqBands[output];
  int activeCount = static_cast<int>(std::count_if(
      bands.begin(), bands.end(), [](const EqualizerModel& b) { return b.active == 1; }));
  // A band beyond the processor's limit keeps its gain but stays out of use.
  if (activeCount < store().eqValidNumbers[output]) {
    target.active = 1;
  }
}

void Equalizer::setGain(const OutputList& outputs, int band, double gainDb, bool send) {
  diagnose([] { return "有效: " + listText(store().eqValidNumbers); });
  int g = roundHalfAwayFromZero(gainDb * 100.0);
  diagnose([&] {
    return "Gain: " + listText(outputs) + " " + std::to_string(band) + " Gain:" + std::to_string(g);
  });
  for (int output : outputs) {
    applyGain(output, band, g);
    if (send) {
      _gainTimers.schedule({output, band}, [output, band] { sendGain(output, band); });
    }
  }
  notify();
}

void Equalizer::setFrequency(const OutputList& outputs, int band, int frequencyHz, bool send) {
  diagnose([&] {
    return listText(outputs) + " " + std::to_string(band) +
           " Frequency:" + std::to_string(frequencyHz);
  });
  for (int output : outputs) {
    bandOf(output, band).frequency = frequencyHz;
    if (send) {
      _frequencyTimers.schedule({output, band}, [output, band] { sendFrequency(output, band); });
    }
  }
  notify();
}

void Equalizer::setQValue(const OutputList& outputs, int band, double q) {
  diagnose([&] { return listText(outputs) + " " + std::to_string(band) + " " + numberText(q); });
  int v = roundHalfAwayFromZero(q * 10.0);
  for (int output : outputs) {
    bandOf(output, band).qValue = v;
    _qTimers.schedule({output, band}, [output, band] { sendQValue(output, band); });
  }
  notify();
}

bool Equalizer::usesWholeChannelMessages() { return DeviceState::instance().protocolVersion == 1; }

void Equalizer::sendGain(int output, int band) {
  if (usesWholeChannelMessages()) {
    MessageCenter::instance().sendMessage(EqualizerGainMessage(output));
  } else {
    MessageCenter::instance().sendMessage(GainMessage(output, band));
  }
}

void Equalizer::sendFrequency(int output, int band) {
  if (usesWholeChannelMessages()) {
    MessageCenter::instance().sendMessage(EqualizerFrequencyMessage(output));
  } else {
    MessageCenter::instance().sendMessage(FrequencyMessage(output, band));
  }
}

void Equalizer::sendQValue(int output, int band) {
  if (usesWholeChannelMessages()) {
    MessageCenter::instance().sendMessage(EqualizerQValueMessage(output));
  } else {
    MessageCenter::instance().sendMessage(QValueMessage(output, band));
  }
}

bool Equalizer::linkActive() const { return _linked || DeviceState::instance().channelsLinked; }

OutputList Equalizer::editedChannels() const {
  if (!linkActive()) {
    return {_currentChannel};
  }
  return {_currentChannel, pairedOutput(_currentChannel)};
}

void Equalizer::linkedSend() {
  if (!linkActive()) {
    return;
  }
  int source = _currentChannel;
  int partner = pairedOutput(source);
  bool gainChanged = false;
  bool frequencyChanged = false;
  bool qChanged = false;
  for (int b = 0; b < kBandCount; ++b) {
    const EqualizerModel& from = bandOf(source, b);
    EqualizerModel& to = bandOf(partner, b);
    gainChanged = gainChanged || to.active != from.active || to.gain != from.gain;
    frequencyChanged = frequencyChanged || to.frequency != from.frequency;
    qChanged = qChanged || to.qValue != from.qValue;
    to = from;
  }
  // The pair partner always gets whole-channel messages, whatever the protocol version.
  MessageCenter& center = MessageCenter::instance();
  if (gainChanged) {
    center.sendMessage(EqualizerGainMessage(partner));
  }
  if (frequencyChanged) {
    center.sendMessage(EqualizerFrequencyMessage(partner));
  }
  if (qChanged) {
    center.sendMessage(EqualizerQValueMessage(partner));
  }
}

}  // namespace orlivo
