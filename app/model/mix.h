#pragma once

#include <span>
#include <tuple>

#include "app/model/coalescing_timers.h"
#include "app/model/feature_model.h"

namespace orlivo {

// The routing matrices of the four route groups (0 high-level, 1 low-level, 2 digital, 3 mix
// slots; any other group number means 0), the input polarities, the six mix slots and which
// inputs and outputs the processor has. Level edits go out through coalescing timers keyed by
// (group, input, output); everything else is sent at once.
class Mix : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Mix(ModelServices& services);

  // The routing matrix of a group: [input][output] percentage 0..100.
  std::span<RouteRow> values(int group);
  // The input rows of a group.
  std::span<InputModel> inputs(int group);
  // Routing percentage 0..100 of one entry.
  int percentage(int group, int input, int output) const;
  // Stores a routing percentage 0..100, notifies and sends the entry 100 ms after the first edit.
  void setPercentage(int group, int input, int output, int value);
  // True when the input is inverted.
  bool phase(int group, int input) const;
  // Stores the input's polarity, notifies and sends it at once (with its entry for output 0).
  void setPhase(int group, int input, bool inverted);
  // True when the processor reported the input absent or its mask bit is clear.
  bool isInputDisabled(int group, int input) const;
  // True when the output's mask bit is clear.
  bool isOutputDisabled(int output) const;
  // The mix slot 0..5 fed by the high-level input, or -1.
  int indexOfMix(int input) const;
  // The high-level input feeding the slot, or 255 when the slot is empty.
  int inputOfMix(int slot) const;
  // Feeds the slot from the high-level input, unless that input already feeds a slot (then
  // nothing happens). The slot's routes are kept.
  void setMix(int slot, int input);
  // Empties the slot and clears its routes, sending every route that was in use.
  void removeMix(int slot);

 private:
  using RouteKey = std::tuple<int, int, int>;  // (group, input, output)

  static int groupOf(int group);
  void sendEntry(int group, int input, int output);

  CoalescingTimers<RouteKey> _timers;
};

}  // namespace orlivo
