#pragma once

#include "app/model/coalescing_timers.h"
#include "app/model/feature_model.h"

namespace orlivo {

// Output delays, stored in steps of 0.02 ms. Edits go out through a coalescing timer per output.
class Delay : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Delay(ModelServices& services);

  // Delay of an output as stored steps / 100 (the delay page shows twice this as milliseconds).
  double get(int output) const;
  // Stores x (in the unit of get, kept as steps rounded half away from zero) on every listed
  // output, sends each 100 ms after its first edit, then notifies.
  void set(const OutputList& outputs, double x);

 private:
  CoalescingTimers<int> _delayTimers;
};

}  // namespace orlivo
