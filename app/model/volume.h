#pragma once

#include "app/model/coalescing_timers.h"
#include "app/model/feature_model.h"

namespace orlivo {

// Output levels (stored in 1/100 dB) and the master level (dB). Edits go out through coalescing
// timers: one per output, and a single one for the master level.
class Volume : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Volume(ModelServices& services);

  // Level of an output in dB.
  double output(int output) const;
  // Stores the level (dB, kept in 1/100 dB truncated toward zero), notifies and sends it 100 ms
  // after the first edit of a burst.
  void setOutput(int output, double levelDb);
  // Master level in dB.
  double master() const;
  // Stores the master level (dB truncated toward zero), notifies and sends it 100 ms after the
  // first edit of a burst.
  void setMaster(double levelDb);

 private:
  CoalescingTimers<int> _timers;
  CoalescingTimer _masterTimer;
};

}  // namespace orlivo
