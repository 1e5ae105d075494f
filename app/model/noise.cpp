/*
 * Edits the noise gates of the active mode, with the gate number limited on the way in. Switch and
 * standby changes are sent at once, while threshold and time share setCoalesced and wait in a
 * timer. One message serves every kind of edit, so sending needs no gate number.
 */
#include "app/model/noise.h"

#include <algorithm>

#include "app/model/decimal_rounding.h"
#include "app/protocol/message_center.h"
#include "app/protocol/routing_messages.h"

namespace orlivo {

Noise::Noise(ModelServices& services)
    : FeatureModel(services, RefreshOrder::kNoise),
      _valueTimers(services.scheduler, services.pendingEdits),
      _timeTimers(services.scheduler, services.pendingEdits) {}

// Gate 3 becomes 2 and -1 becomes 0, so the array index is in range for any argument.
int Noise::limitIndex(int gate) { return std::clamp(gate, 0, kNoiseGateCount - 1); }

NoiseModel& Noise::gateOf(int gate) const { return activeMode().noiseGates[limitIndex(gate)]; }

void Noise::sendGates() { messages().sendMessage(NoiseMessage()); }

int Noise::isOn(int gate) const { return gateOf(gate).on; }

void Noise::setOn(int gate, int on) {
  willEdit({.kind = EditKind::kNoiseGateSwitch, .index = limitIndex(gate)}, EditPhase::kSingle);
  gateOf(gate).on = on;
  notify();
  sendGates();
}

bool Noise::standby(int gate) const { return gateOf(gate).standby; }

void Noise::setStandby(int gate, bool on) {
  willEdit({.kind = EditKind::kNoiseGateStandby, .index = limitIndex(gate)}, EditPhase::kSingle);
  gateOf(gate).standby = on;
  notify();
  sendGates();
}

double Noise::value(int gate) const { return gateOf(gate).value; }

void Noise::setValue(int gate, double thresholdDb) {
  willEdit({.kind = EditKind::kNoiseGateThreshold, .index = limitIndex(gate)},
           EditPhase::kContinuous);
  setCoalesced(gate, &NoiseModel::value, thresholdDb, _valueTimers);
}

double Noise::time(int gate) const { return gateOf(gate).time; }

void Noise::setTime(int gate, double seconds) {
  willEdit({.kind = EditKind::kNoiseGateTime, .index = limitIndex(gate)}, EditPhase::kContinuous);
  // Time has its own timer set because both sets use the bare gate number as key; in a shared set,
  // a threshold and a time edit of one gate would meet under the same key.
  setCoalesced(gate, &NoiseModel::time, seconds, _timeTimers);
}

void Noise::setCoalesced(int gate, int NoiseModel::*field, double value,
                         CoalescingTimers<int>& timers) {
  int g = limitIndex(gate);
  // The fraction is cut, not rounded: -42.7 is stored as -42.
  activeMode().noiseGates[g].*field = truncateTowardZero(value);
  notify();
  timers.schedule(g, [this] { sendGates(); });
}

}  // namespace orlivo
