#pragma once

#include "app/model/tuning_changes.h"
#include "app/platform/app_context.h"
#include "app/platform/observable.h"
#include "app/store/data_center.h"

namespace orlivo {

// Whether the live tuning is written: the working copy equals the stored mode it belongs to, so
// the processor's memory keeps what it plays (DataCenter::activeModeWritten). Notifies only when
// that changes, so a mark beside MODE redraws when the state turns, not on every edit.
class WrittenState : public Observable {
 public:
  // Compares on every notification of `changes`.
  using Collaborators = orlivo::Collaborators<TuningChanges, DataCenter>;
  WrittenState(TuningChanges& changes, const DataCenter& store);
  ~WrittenState() override;
  WrittenState(const WrittenState&) = delete;
  WrittenState& operator=(const WrittenState&) = delete;

  // Read from the store, so it is right even before the notification of an edit has come.
  bool written() const { return _store.activeModeWritten(); }

 private:
  void recheck();

  TuningChanges& _changes;
  const DataCenter& _store;
  ListenerId _listener = 0;
  bool _lastTold = true;
};

}  // namespace orlivo
