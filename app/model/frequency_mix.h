#pragma once

#include "app/model/feature_model.h"

namespace orlivo {

// The frequency mix switch with its front and rear levels (0..100). Every change is sent at once.
class FrequencyMix : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit FrequencyMix(ModelServices& services);

  // True when the switch is on.
  bool isOn() const;
  // Front and rear levels 0..100 (255 when switched from the mixing tab).
  double front() const;
  double rear() const;
  // Store the level truncated toward zero, notify and send.
  void setFront(double level);
  void setRear(double level);
  // Switches on or off keeping the levels; notifies and sends.
  void turn(bool on);
  // Switches on or off from the mixing tab, where no levels are set (both stored as 255).
  void newTurn(bool on);
  // Sends the switch and both levels.
  void send();

 private:
  void write(int index, int value);
};

}  // namespace orlivo
