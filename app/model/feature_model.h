#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/model_services.h"
#include "app/platform/log.h"
#include "app/platform/observable.h"
#include "app/store/edit_hooks.h"
#include "app/store/mode_model.h"

namespace orlivo {

// The outputs one edit applies to: one output, or an output and its pair partner when linked.
using OutputList = std::vector<int>;

// Base of the feature models: an observable that joins the device refresh at its place in the
// order, so a refresh redraws every page from the store. The models keep no tuning value
// themselves; they read and write the working copy of the data store.
class FeatureModel : public Observable {
 protected:
  // A model that the refresh of the services' device notifies at its place in the order.
  FeatureModel(ModelServices& services, RefreshOrder order);
  // A model outside the device refresh.
  explicit FeatureModel(ModelServices& services);

  // Every user edit announces itself before it writes the store, so the undo history can keep
  // the state from before it; `phase` tells where the user's gesture stands.
  void willEdit(const EditLabel& label, EditPhase phase) {
    _services.editHooks.willEdit(label, phase);
  }

  DataCenter& store() const { return _services.store; }
  // The working copy every edit goes to.
  ModeModel& activeMode() const { return _services.store.activeMode; }
  MessageCenter& messages() const { return _services.messages; }
  const ModelServices& services() const { return _services; }
  // Writes the diagnostic line made by makeLine, formatting it only when a line goes anywhere:
  // setters run on every move of a drag.
  template <class MakeLine>
  void diagnose(MakeLine&& makeLine) const {
    _log.debugLazily(std::forward<MakeLine>(makeLine));
  }
  // "[a, b, c]", the way diagnostic lines print a list of numbers.
  static std::string listText(std::span<const int> values);
  // A real number in its shortest form (0.75, 3, -12.5), as diagnostic lines print it.
  static std::string numberText(double value);

 private:
  ModelServices& _services;
  Logger _log;
};

}  // namespace orlivo
