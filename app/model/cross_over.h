#pragma once

#include "app/model/coalescing_timers.h"
#include "app/model/feature_model.h"

namespace orlivo {

// The high-pass and low-pass filters of the outputs. Each of the four fields has its own
// coalescing timers keyed by output; every firing sends the output's complete crossover.
class CrossOver : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit CrossOver(ModelServices& services);

  // High-pass corner in Hz.
  int highFrequency(int output) const;
  // High-pass slope in dB per octave (0, -6, ..., -48; 0 = no filter).
  int highSlope(int output) const;
  // Low-pass corner in Hz.
  int lowFrequency(int output) const;
  // Low-pass slope in dB per octave.
  int lowSlope(int output) const;
  int getHighFrequency(int output) const;
  int getLowFrequency(int output) const;
  // Filter order 0..4 drawn for the slope, or -1 for a slope that is not offered.
  int getHighOrder(int output) const;
  int getLowOrder(int output) const;

  // Each stores the value (Hz or dB per octave) on every listed output, sends the output's
  // crossover 100 ms after the first edit of a burst and notifies.
  void setHighFrequency(const OutputList& outputs, int frequencyHz);
  void setHighSlope(const OutputList& outputs, int slope);
  void setLowFrequency(const OutputList& outputs, int frequencyHz);
  void setLowSlope(const OutputList& outputs, int slope);

 private:
  void setField(const OutputList& outputs, int CrossOverModel::*field, int value,
                CoalescingTimers<int>& timers);

  CoalescingTimers<int> _highFrequencyTimers;
  CoalescingTimers<int> _highSlopeTimers;
  CoalescingTimers<int> _lowFrequencyTimers;
  CoalescingTimers<int> _lowSlopeTimers;
};

}  // namespace orlivo
