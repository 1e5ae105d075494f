/*
 * Reads and edits the routing of the active mode, taking the input and output masks from the store
 * itself. An edit is announced through willEdit before anything changes, then written and
 * notified; its message goes out at once or, for a percentage, from a timer. Messages are given
 * indices but no value, so the store must hold the new value before sendEntry runs.
 */
#include "app/model/mix.h"

#include "app/protocol/message_center.h"
#include "app/protocol/routing_messages.h"
#include "app/store/data_center.h"

namespace orlivo {

Mix::Mix(ModelServices& services)
    : FeatureModel(services, RefreshOrder::kMix),
      _timers(services.scheduler, services.pendingEdits) {}

// Group numbers outside 0..3 become 0, so 4 and -1 both reach the high-level group. Input, output
// and slot numbers are not limited and must be in range.
int Mix::groupOf(int group) { return group >= kHighLevelGroup && group <= kMixGroup ? group : 0; }

std::span<RouteRow> Mix::values(int group) { return activeMode().routes(groupOf(group)); }

std::span<InputModel> Mix::inputs(int group) { return activeMode().inputs(groupOf(group)); }

int Mix::percentage(int group, int input, int output) const {
  return activeMode().routes(groupOf(group))[input][output];
}

void Mix::setPercentage(int group, int input, int output, int value) {
  int g = groupOf(group);
  willEdit({.kind = EditKind::kRoute, .output = output, .group = g, .index = input},
           EditPhase::kContinuous);
  values(g)[input][output] = value;
  notify();
  // The key holds the limited group, so edits through group 7 and group 0 share one timer.
  _timers.schedule({g, input, output}, [this, g, input, output] { sendEntry(g, input, output); });
}

bool Mix::phase(int group, int input) const {
  return activeMode().inputs(groupOf(group))[input].phase == 1;
}

void Mix::setPhase(int group, int input, bool inverted) {
  int g = groupOf(group);
  willEdit({.kind = EditKind::kInputPolarity, .group = g, .index = input}, EditPhase::kSingle);
  inputs(g)[input].phase = inverted ? 1 : 0;
  notify();
  // The polarity travels in bit 7 of a routing entry; output 0's entry carries it.
  sendEntry(g, input, 0);
}

bool Mix::isInputDisabled(int group, int input) const {
  int g = groupOf(group);
  // The masks list the outputs in [1], so the groups after the first are shifted by one.
  int mask = store().masks[g == kHighLevelGroup ? 0 : g + 1];
  // For low-level input 2 this tests bit 4 of masks[2]; either condition alone disables the input.
  return activeMode().inputs(g)[input].unavailable == 1 || (mask & (1 << input)) == 0;
}

bool Mix::isOutputDisabled(int output) const { return (store().masks[1] & (1 << output)) == 0; }

int Mix::indexOfMix(int input) const {
  const auto& sources = activeMode().mixSources;
  for (int slot = 0; slot < kMixSlotCount; ++slot) {
    if (sources[slot] == input) {
      return slot;
    }
  }
  return -1;
}

int Mix::inputOfMix(int slot) const { return activeMode().mixSources[slot]; }

void Mix::setMix(int slot, int input) {
  // This also covers a slot that already has this input: no edit is announced and nothing is sent.
  if (indexOfMix(input) != -1) {
    return;  // one high-level input never feeds two slots
  }
  willEdit({.kind = EditKind::kMixSlot, .group = kMixGroup, .index = slot}, EditPhase::kSingle);
  activeMode().mixSources[slot] = input;
  messages().sendMessage(MixMaskMessage());
  notify();
}

void Mix::removeMix(int slot) {
  willEdit({.kind = EditKind::kMixSlotRemoved, .group = kMixGroup, .index = slot},
           EditPhase::kSingle);
  activeMode().mixSources[slot] = kEmptyMixSlot;
  RouteRow& routes = activeMode().mixRoutes[slot];
  for (int output = 0; output < kOutputCount; ++output) {
    // The route is zeroed before its entry is sent, and one already at 0 sends nothing: of routes
    // 50, 0, 20, entries 0 and 2 go out.
    int old = routes[output];
    routes[output] = 0;
    if (old > 0) {
      sendEntry(kMixGroup, slot, output);
    }
  }
  messages().sendMessage(MixMaskMessage());
  notify();
}

void Mix::sendEntry(int group, int input, int output) {
  messages().sendMessage(MixMessage(group, input, output));
}

}  // namespace orlivo
