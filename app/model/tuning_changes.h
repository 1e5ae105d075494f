#pragma once

#include <optional>

#include "app/device/device.h"
#include "app/model/effect.h"
#include "app/platform/app_context.h"
#include "app/platform/observable.h"
#include "app/platform/scheduler.h"
#include "app/store/edit_hooks.h"

namespace orlivo {

// Tells when what the processor plays may have changed: once after each user event that edited
// the working copy or the device-wide values, however many edits the event made (a drag's moves
// cost one notification per event, not one per model call); at once after every device refresh
// (a mode switch, a parameter dump, an undo or redo, an import, a factory reset); and after a
// WRITE. Listeners read the store themselves; nothing says what changed, and a notification may
// come when nothing did.
class TuningChanges : public Observable, private EditRecorder {
 public:
  // Hears edits from `hooks` and tells of them once `scheduler` has finished the event; joins
  // `device`'s refresh; hears WRITE from `effect`.
  using Collaborators = orlivo::Collaborators<Device, Effect, EditHooks, Scheduler>;
  TuningChanges(Device& device, Effect& effect, EditHooks& hooks, Scheduler& scheduler);
  ~TuningChanges() override;
  TuningChanges(const TuningChanges&) = delete;
  TuningChanges& operator=(const TuningChanges&) = delete;

 private:
  // Edits are announced before they are written: the store is read once the event is over.
  void willEdit(const EditLabel& label, EditPhase phase) override;
  void storeReplaced() override;
  void notifyAfterEvent();

  Effect& _effect;
  EditHooks& _hooks;
  Scheduler& _scheduler;
  Observable _refreshWatch;
  ListenerId _effectListener = 0;
  std::optional<TimerId> _afterEvent;
};

}  // namespace orlivo
