#pragma once

#include "app/model/feature_model.h"

namespace orlivo {

// Output polarities. Every change is sent at once.
class Phase : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Phase(ModelServices& services);

  // True when the output is inverted.
  bool get(int output) const;
  // Sets the polarity of every listed output, sending each at once, then notifies.
  void set(const OutputList& outputs, bool inverted);
};

}  // namespace orlivo
