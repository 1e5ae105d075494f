#pragma once

#include "app/model/feature_model.h"

namespace orlivo {

// Switching the processor between its six stored modes and recording a WRITE into a mode.
class Effect : public FeatureModel {
 public:
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit Effect(ModelServices& services);

  // The mode 0..5 being played and edited.
  int activeModeIndex() const;
  // True when mode m (0..5) holds a stored tuning.
  bool isSaved(int m) const;
  // Sends the edits still waiting in their timers, keeps the edits of the current mode in its
  // slot, makes a copy of mode m (0..5) the working copy, redraws every page and tells the
  // processor.
  void set(int m);
  // Records the working copy as mode m (0..5) and marks it saved. Sends nothing: the caller sends
  // the save request.
  void saveTo(int m);
  // Asks the processor to store what it plays as its memory m (0..5): the second half of WRITE.
  // Edits still waiting to be sent go out first.
  void requestStore(int m);
};

}  // namespace orlivo
