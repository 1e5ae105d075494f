/*
 * Reads and edits the crossover fields of the active mode. Each public setter announces its edit
 * and then hands over to setField, which stores the value, schedules the messages and notifies.
 * The getters read the store directly, so they show a new value before its message has gone out.
 */
#include "app/model/cross_over.h"

#include "app/protocol/equalizer_messages.h"
#include "app/protocol/message_center.h"
#include "app/store/numbering.h"

namespace orlivo {

// One timer set per field: changing frequency and slope of the same output in one burst leads to
// two messages, not one.
CrossOver::CrossOver(ModelServices& services)
    : FeatureModel(services, RefreshOrder::kCrossOver),
      _highFrequencyTimers(services.scheduler, services.pendingEdits),
      _highSlopeTimers(services.scheduler, services.pendingEdits),
      _lowFrequencyTimers(services.scheduler, services.pendingEdits),
      _lowSlopeTimers(services.scheduler, services.pendingEdits) {}

int CrossOver::highFrequency(int output) const {
  return activeMode().crossOvers[output].highFrequency;
}

int CrossOver::highSlope(int output) const { return activeMode().crossOvers[output].highSlope; }

int CrossOver::lowFrequency(int output) const {
  return activeMode().crossOvers[output].lowFrequency;
}

int CrossOver::lowSlope(int output) const { return activeMode().crossOvers[output].lowSlope; }

int CrossOver::getHighFrequency(int output) const { return highFrequency(output); }

int CrossOver::getLowFrequency(int output) const { return lowFrequency(output); }

int CrossOver::getHighOrder(int output) const { return filterOrderOfSlope(highSlope(output)); }

int CrossOver::getLowOrder(int output) const { return filterOrderOfSlope(lowSlope(output)); }

void CrossOver::setHighFrequency(const OutputList& outputs, int frequencyHz) {
  // Has to run before the store changes, because the edit history takes its undo snapshot here.
  // The first output labels the whole group, so the list must not be empty.
  willEdit({.kind = EditKind::kHighPassFrequency, .output = outputs.front()},
           EditPhase::kContinuous);
  setField(outputs, &CrossOverModel::highFrequency, frequencyHz, _highFrequencyTimers);
}

void CrossOver::setHighSlope(const OutputList& outputs, int slope) {
  // A slope is a complete edit, closing its undo step at once, whereas the continuous frequency
  // edits can merge into one step until they rest.
  willEdit({.kind = EditKind::kHighPassSlope, .output = outputs.front()}, EditPhase::kSingle);
  setField(outputs, &CrossOverModel::highSlope, slope, _highSlopeTimers);
}

void CrossOver::setLowFrequency(const OutputList& outputs, int frequencyHz) {
  willEdit({.kind = EditKind::kLowPassFrequency, .output = outputs.front()},
           EditPhase::kContinuous);
  setField(outputs, &CrossOverModel::lowFrequency, frequencyHz, _lowFrequencyTimers);
}

void CrossOver::setLowSlope(const OutputList& outputs, int slope) {
  willEdit({.kind = EditKind::kLowPassSlope, .output = outputs.front()}, EditPhase::kSingle);
  setField(outputs, &CrossOverModel::lowSlope, slope, _lowSlopeTimers);
}

void CrossOver::setField(const OutputList& outputs, int CrossOverModel::*field, int value,
                         CoalescingTimers<int>& timers) {
  for (int output : outputs) {
    activeMode().crossOvers[output].*field = value;
    // While a timer for this output is pending, schedule does nothing, yet the newest value is not
    // lost, as the message is created only when the timer fires. The output is captured by value
    // because the loop variable is gone by then.
    timers.schedule(output, [this, output] { messages().sendMessage(CrossOverMessage(output)); });
  }
  // Listeners hear once per call, after all listed outputs hold the value.
  notify();
}

}  // namespace orlivo
