#pragma once

#include "app/model/feature_model.h"

namespace orlivo {

// Mute and solo of the outputs. Both belong to the processor, not to a mode. Solo is made by
// muting every other output; every change is sent at once.
class Mute : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Mute(ModelServices& services);

  // True when the output is muted.
  bool get(int output) const;
  // Mutes or un-mutes the output and sends it; solos are left alone.
  void set(int output, bool muted);
  // True when the output is the soloed one.
  bool getSolo(int output) const;
  // Solo on: clears every solo flag, mutes every other playing output and un-mutes this one.
  // Solo off: clears this output's flag only; outputs muted by the solo stay muted.
  void setSolo(int output, bool solo);
  // Clears every solo and un-mutes every muted output.
  void allPlay();

 private:
  void writeMute(int output, int muted);
};

}  // namespace orlivo
