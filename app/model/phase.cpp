/*
 * Stores and sends output polarity for a list of outputs as one announced edit.
 */
#include "app/model/phase.h"

#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"

namespace orlivo {

Phase::Phase(ModelServices& services) : FeatureModel(services, RefreshOrder::kPhase) {}

bool Phase::get(int output) const { return activeMode().phases[output] == 1; }

void Phase::set(const OutputList& outputs, bool inverted) {
  // The list needs at least one output, since the first one names the edit for the whole list.
  willEdit({.kind = EditKind::kPolarity, .output = outputs.front()}, EditPhase::kSingle);
  for (int output : outputs) {
    activeMode().phases[output] = inverted ? 1 : 0;
    messages().sendMessage(PhaseMessage(output));
  }
  notify();
}

}  // namespace orlivo
