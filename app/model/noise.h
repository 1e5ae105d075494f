#pragma once

#include "app/model/coalescing_timers.h"
#include "app/model/feature_model.h"

namespace orlivo {

// The three noise gates. Every operation limits its gate number to the last gate, so the
// input/output page may pass its tab index (the mixing tab, 3, works on gate 2). Every message
// carries all three gates.
class Noise : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Noise(ModelServices& services);

  // The gate number limited to 0..2.
  static int limitIndex(int gate);
  // The gate's on value (above 0 means on).
  int isOn(int gate) const;
  // Stores on (1/0), notifies and sends at once.
  void setOn(int gate, int on);
  bool standby(int gate) const;
  // Stores standby, notifies and sends at once.
  void setStandby(int gate, bool on);
  // Threshold in dB.
  double value(int gate) const;
  // Stores the threshold (dB truncated toward zero), notifies, sends 100 ms after the first edit.
  void setValue(int gate, double thresholdDb);
  // Hold time in seconds.
  double time(int gate) const;
  // Stores the time (seconds truncated toward zero), notifies, sends 100 ms after the first edit.
  void setTime(int gate, double seconds);

 private:
  NoiseModel& gateOf(int gate) const;
  void sendGates();
  // Stores a threshold or time truncated toward zero, notifies and starts the gate's timer.
  void setCoalesced(int gate, int NoiseModel::*field, double value, CoalescingTimers<int>& timers);

  CoalescingTimers<int> _valueTimers;
  CoalescingTimers<int> _timeTimers;
};

}  // namespace orlivo
