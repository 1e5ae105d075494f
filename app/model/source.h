#pragma once

#include "app/model/feature_model.h"

namespace orlivo {

// The selected input source (0 high level .. 7 WiFi direct) and the sources the processor offers.
class Source : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Source(ModelServices& services);

  // The selected source 0..7.
  int value() const;
  // True when the processor offers source s (bit s of its source mask).
  bool enabled(int s) const;
  // Selects source s, notifies and sends the selection at once.
  void set(int s);
};

}  // namespace orlivo
