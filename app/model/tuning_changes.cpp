#include "app/model/tuning_changes.h"

namespace orlivo {

TuningChanges::TuningChanges(Device& device, Effect& effect, EditHooks& hooks, Scheduler& scheduler)
    : _effect(effect), _hooks(hooks), _scheduler(scheduler) {
  _hooks.attach(*this);
  _refreshWatch.addListener([this] { notify(); });
  device.joinRefresh(_refreshWatch, RefreshOrder::kDevice);
  // Effect notifies on a WRITE into a slot (and on every refresh, which says nothing new).
  _effectListener = _effect.addListener([this] { notify(); });
}

TuningChanges::~TuningChanges() {
  _hooks.detach(*this);
  _effect.removeListener(_effectListener);
  if (_afterEvent) {
    _scheduler.cancel(*_afterEvent);
  }
}

void TuningChanges::willEdit(const EditLabel& /*label*/, EditPhase /*phase*/) {
  notifyAfterEvent();
}

void TuningChanges::storeReplaced() { notifyAfterEvent(); }

void TuningChanges::notifyAfterEvent() {
  if (_afterEvent) {
    return;
  }
  _afterEvent = _scheduler.after(0, [this] {
    _afterEvent.reset();
    notify();
  });
}

}  // namespace orlivo
