#pragma once

#include "app/model/feature_model.h"

namespace orlivo {

// An observable without data of its own: published to the pages and notified by the device
// refresh, so a page can redraw with it.
class Bass : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Bass(ModelServices& services);
};

}  // namespace orlivo
