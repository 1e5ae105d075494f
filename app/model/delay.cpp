/*
 * Keeps output delays as whole steps in the active mode, converting by 100 in both directions.
 */
#include "app/model/delay.h"

#include "app/model/decimal_rounding.h"
#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"

namespace orlivo {

Delay::Delay(ModelServices& services)
    : FeatureModel(services, RefreshOrder::kDelay),
      _delayTimers(services.scheduler, services.pendingEdits) {}

double Delay::get(int output) const { return activeMode().delays[output] / 100.0; }

void Delay::set(const OutputList& outputs, double x) {
  // Announced before the store changes, so undo captures the old delays; needs at least one
  // output.
  willEdit({.kind = EditKind::kDelay, .output = outputs.front()}, EditPhase::kContinuous);
  // 4.1 becomes 410, although the binary product falls just below it.
  int steps = roundHalfAwayFromZero(x * 100.0);
  for (int output : outputs) {
    activeMode().delays[output] = steps;
    _delayTimers.schedule(output, [this, output] { messages().sendMessage(DelayMessage(output)); });
  }
  notify();
}

}  // namespace orlivo
