#include "app/model/edit_history.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/model/tuning_sync.h"

namespace orlivo {

EditHistory::EditHistory(ModelServices& services)
    : _device(services.device),
      _store(services.store),
      _deviceState(services.deviceState),
      _messages(services.messages),
      _scheduler(services.scheduler),
      _pendingEdits(services.pendingEdits),
      _topics(services.bus),
      _hooks(services.editHooks),
      _log(services.log, LogModule::kModel) {
  _hooks.attach(*this);
  _refreshWatch.addListener([this] {
    if (!_restoring) {
      storeReplaced();
    }
  });
  // First in the refresh, so the pages that redraw after it see the history already cleared.
  _device.joinRefresh(_refreshWatch, RefreshOrder::kDevice);
}

EditHistory::~EditHistory() {
  _hooks.detach(*this);
  endStep();
}

std::optional<EditLabel> EditHistory::undoLabel() const {
  return _undo.empty() ? std::nullopt : std::optional<EditLabel>(_undo.back().label);
}

std::optional<EditLabel> EditHistory::redoLabel() const {
  return _redo.empty() ? std::nullopt : std::optional<EditLabel>(_redo.back().label);
}

void EditHistory::willEdit(const EditLabel& label, EditPhase phase) {
  // Runs on every move of a drag: the move after a move of the same place only flags.
  if (_stepOpen && phase != EditPhase::kSingle && phase == _lastPhase && label == _lastLabel) {
    _editedSinceCheck = true;
    return;
  }
  _lastLabel = label;
  _lastPhase = phase;
  const bool sameTurn = _turnTimer.has_value();
  const bool samePlace = _stepOpen && inOpenStep(label);
  if (sameTurn || (samePlace && phase != EditPhase::kSingle)) {
    joinStep(label, samePlace);
  } else {
    endStep();
    openStep(label);
  }
  switch (phase) {
    case EditPhase::kSingle:
      // Complete in itself: only the rest of the same event joins it.
      _stepOpen = false;
      cancelSettleCheck();
      break;
    case EditPhase::kMove:
      // A gesture in progress ends with its release, however long the pointer rests.
      cancelSettleCheck();
      break;
    default:
      // Released or continuous: the step takes further edits of its place until they rest, so
      // a wheel's notches or a slider's moves are one step.
      if (_stepOpen && !_settleTimer) {
        armSettleCheck();
      }
  }
}

bool EditHistory::inOpenStep(const EditLabel& label) const {
  return std::any_of(_stepPlaces.begin(), _stepPlaces.end(),
                     [&label](const EditLabel& place) { return place.samePlace(label); });
}

void EditHistory::joinStep(const EditLabel& label, bool knownPlace) {
  EditLabel& first = _undo.back().label;
  if (first.samePlace(label)) {
    if (first.kind != label.kind) {
      first.kind = EditKind::kBand;
    }
  } else if (!knownPlace) {
    _stepPlaces.push_back(label);
  }
  _editedSinceCheck = true;
}

void EditHistory::openStep(const EditLabel& label) {
  _stepPlaces.assign(1, label);
  _undo.push_back(Step{currentState(), label});
  _known.reset();  // the edit is about to change the store
  _redo.clear();
  while (_undo.size() > kMaxSteps) {
    _undo.pop_front();
  }
  _stepOpen = true;
  // Everything the page does while handling the same user event is part of this step (grouped
  // outputs set one after the other, say), whatever it edits.
  _turnTimer = _scheduler.after(0, [this] { _turnTimer.reset(); });
  notify();
}

void EditHistory::endStep() {
  _stepOpen = false;
  cancelSettleCheck();
  if (_turnTimer) {
    _scheduler.cancel(*_turnTimer);
    _turnTimer.reset();
  }
}

void EditHistory::cancelSettleCheck() {
  if (_settleTimer) {
    _scheduler.cancel(*_settleTimer);
    _settleTimer.reset();
  }
}

void EditHistory::armSettleCheck() {
  _editedSinceCheck = false;
  _settleTimer = _scheduler.after(kSettleMs, [this] { onSettleCheck(); });
}

void EditHistory::onSettleCheck() {
  _settleTimer.reset();
  if (!_stepOpen) {
    return;
  }
  if (_editedSinceCheck) {
    armSettleCheck();
  } else {
    endStep();
  }
}

std::shared_ptr<const Tuning> EditHistory::currentState() {
  if (_known && _known->matches(_store)) {
    return _known;
  }
  _known = std::make_shared<const Tuning>(Tuning::of(_store));
  return _known;
}

bool EditHistory::undo() { return travel(_undo, _redo); }

bool EditHistory::redo() { return travel(_redo, _undo); }

bool EditHistory::travel(std::deque<Step>& from, std::deque<Step>& to) {
  endStep();
  // Edits still waiting in coalescing timers go out first, so the processor holds what the
  // store holds and the difference below is exactly what it lacks.
  _pendingEdits.flushAll();
  // A step that changed nothing (a value set to what it was) is passed over.
  while (!from.empty() && from.back().state->matches(_store)) {
    from.pop_back();
  }
  if (from.empty()) {
    notify();
    return false;
  }
  Step step = std::move(from.back());
  from.pop_back();
  std::shared_ptr<const Tuning> now = currentState();
  to.push_back(Step{now, step.label});
  moveStore(now, step.state);
  notify();
  return true;
}

bool EditHistory::restoreTo(const Tuning& target, const EditLabel& label) {
  endStep();
  _pendingEdits.flushAll();
  if (target.matches(_store)) {
    return false;
  }
  std::shared_ptr<const Tuning> now = currentState();
  _undo.push_back(Step{now, label});
  _redo.clear();
  while (_undo.size() > kMaxSteps) {
    _undo.pop_front();
  }
  moveStore(now, std::make_shared<const Tuning>(target));
  notify();
  return true;
}

void EditHistory::moveStore(const std::shared_ptr<const Tuning>& now,
                            std::shared_ptr<const Tuning> target) {
  _restoring = true;
  std::size_t sent =
      TuningSync::moveTo(*now, *target, _store, _messages, _deviceState.protocolVersion);
  _known = std::move(target);
  _device.refresh();
  _topics.publish(topics::kDataUpdated);
  _restoring = false;
  _log.debug("history: " + std::to_string(sent) + " messages restore the tuning");
}

void EditHistory::storeReplaced() { clear(); }

void EditHistory::clear() {
  endStep();
  _known.reset();
  if (_undo.empty() && _redo.empty()) {
    return;
  }
  _undo.clear();
  _redo.clear();
  notify();
}

}  // namespace orlivo
