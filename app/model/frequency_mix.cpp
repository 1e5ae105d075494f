/*
 * Keeps the mix switch and its two levels in one array of the working copy. Each setter announces
 * its edit to the undo hooks and then goes through write(), which stores the value, notifies and
 * sends at once, without a timer.
 */
#include "app/model/frequency_mix.h"

#include "app/model/decimal_rounding.h"
#include "app/protocol/message_center.h"
#include "app/protocol/routing_messages.h"

namespace orlivo {

namespace {
constexpr int kSwitch = 0;
constexpr int kFront = 1;
constexpr int kRear = 2;
constexpr int kLevelsNotSet = 255;
}  // namespace

// Not part of the device refresh: the pages showing it redraw with Mix and on a data update.
FrequencyMix::FrequencyMix(ModelServices& services) : FeatureModel(services) {}

bool FrequencyMix::isOn() const { return activeMode().frequencyMix[kSwitch] == 1; }

double FrequencyMix::front() const { return activeMode().frequencyMix[kFront]; }

double FrequencyMix::rear() const { return activeMode().frequencyMix[kRear]; }

void FrequencyMix::setFront(double level) {
  willEdit({.kind = EditKind::kFrontMix}, EditPhase::kContinuous);
  // The fraction is dropped, not rounded: 42.9 is stored as 42.
  write(kFront, truncateTowardZero(level));
}

void FrequencyMix::setRear(double level) {
  willEdit({.kind = EditKind::kRearMix}, EditPhase::kContinuous);
  write(kRear, truncateTowardZero(level));
}

void FrequencyMix::turn(bool on) {
  willEdit({.kind = EditKind::kFrequencyMixSwitch}, EditPhase::kSingle);
  write(kSwitch, on ? 1 : 0);
}

void FrequencyMix::newTurn(bool on) {
  willEdit({.kind = EditKind::kFrequencyMixSwitch}, EditPhase::kSingle);
  auto& values = activeMode().frequencyMix;
  // Both levels are written before write() sets the switch, so one notification and one message
  // cover all three values.
  values[kFront] = kLevelsNotSet;
  values[kRear] = kLevelsNotSet;
  write(kSwitch, on ? 1 : 0);
}

void FrequencyMix::send() { messages().sendMessage(FrequencyMixMessage()); }

// The store must be written first, since the observers redraw from it.
void FrequencyMix::write(int index, int value) {
  activeMode().frequencyMix[index] = value;
  notify();
  send();
}

}  // namespace orlivo
