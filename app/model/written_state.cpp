/*
 * Turns the frequent notifications of tuning changes into one per turn of the written state, by
 * comparing with the state last told.
 */
#include "app/model/written_state.h"

namespace orlivo {

WrittenState::WrittenState(TuningChanges& changes, const DataCenter& store)
    : _changes(changes), _store(store), _lastTold(store.activeModeWritten()) {
  _listener = _changes.addListener([this] { recheck(); });
}

WrittenState::~WrittenState() { _changes.removeListener(_listener); }

void WrittenState::recheck() {
  const bool now = written();
  if (now != _lastTold) {
    // Updated before notify, so a recheck started by a listener doesn't tell the same turn twice.
    _lastTold = now;
    notify();
  }
}

}  // namespace orlivo
