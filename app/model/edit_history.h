#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/device/device.h"
#include "app/model/model_services.h"
#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/observable.h"
#include "app/platform/scheduler.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/edit_hooks.h"
#include "app/store/tuning.h"

namespace orlivo {

// Undo and redo of the user's edits of the working copy and the device-wide values.
//
// Steps. The feature models and the device model announce every edit before they write it
// (EditHooks), with its place and its phase in the gesture. One step is one gesture: the moves of
// a dragged marker up to its release (however long the pointer rests on the way), a burst of
// edits of one place without a reported end (a slider, a wheel's notches, a typed value) until it
// rests for kSettleMs, or one switch, drop, rename or reset. Every edit made while the same user
// event is handled joins its step (a page setting grouped outputs one by one); an edit of another
// place in a later event ends the step before it.
//
// Snapshots. A step keeps the whole state from before it (Tuning, about 13 KB), taken once when
// the step opens, never on a move. States are shared, not diffed: the state an undo leaves is
// the very object the next step or redo starts from, and a step's after-state is simply the next
// step's before-state (or the store), so whatever the page writes next to its model calls (the
// linked copy of an equalizer, for one) belongs to the step. Undo costs one comparison of two
// states and the messages of what differs (TuningSync); a diff would save memory that the cap
// already bounds, at the price of per-field bookkeeping on every step. At most kMaxSteps steps
// are kept (undo and redo together); the oldest go first.
//
// A mode switch, a parameter dump, a preset import and a factory reset replace the values under
// the models: the steps no longer describe the processor, and the history starts afresh.
class EditHistory : public Observable, private EditRecorder {
 public:
  static constexpr std::size_t kMaxSteps = 100;
  // A continuous edit resting this long (up to twice as long) ends its step.
  static constexpr int kSettleMs = 500;

  // Restores into the store, sending through the message center by the device state's protocol
  // version after sending the edits still waiting; redraws through the device's refresh and
  // "quill-topic-data-updated" on the bus, and treats any other refresh as the store being
  // replaced. Hears edits from the edit hooks; times continuous steps on the scheduler.
  using Collaborators = orlivo::Collaborators<ModelServices>;
  explicit EditHistory(ModelServices& services);
  ~EditHistory() override;
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  bool canUndo() const { return !_undo.empty(); }
  bool canRedo() const { return !_redo.empty(); }
  std::size_t undoCount() const { return _undo.size(); }
  std::size_t redoCount() const { return _redo.size(); }
  // What undo and redo would change (for "Undo: band 12 gain, output 3"); none when empty.
  std::optional<EditLabel> undoLabel() const;
  std::optional<EditLabel> redoLabel() const;

  // Takes the last step back: the store returns to the state before it and the processor gets
  // the messages of what differs. False when there is nothing to undo.
  bool undo();
  // Applies the last undone step again. False when there is nothing to redo.
  bool redo();
  // Moves the store and the processor to `target` as one step labelled `label`, which undo takes
  // back like any other (a journal restored). False, changing nothing, when the store holds it.
  bool restoreTo(const Tuning& target, const EditLabel& label);
  // Ends the step being made, so the next edit starts a new one (a released pointer, say).
  void endStep();
  // Forgets every step.
  void clear();

 private:
  struct Step {
    std::shared_ptr<const Tuning> state;  // before the step (undo) or after it (redo)
    EditLabel label;
  };

  void willEdit(const EditLabel& label, EditPhase phase) override;
  void storeReplaced() override;

  // True when the open step has edited the place of `label`.
  bool inOpenStep(const EditLabel& label) const;
  void joinStep(const EditLabel& label, bool knownPlace);
  void openStep(const EditLabel& label);
  void armSettleCheck();
  void cancelSettleCheck();
  void onSettleCheck();
  // The store's state, shared with the last restored or recorded one when it still matches.
  std::shared_ptr<const Tuning> currentState();
  // Moves the top of `from` onto `to`, leaving the store in its state. False when `from` is empty.
  bool travel(std::deque<Step>& from, std::deque<Step>& to);
  // Sends what moves the store from `now` to `target` and redraws every page.
  void moveStore(const std::shared_ptr<const Tuning>& now, std::shared_ptr<const Tuning> target);

  Device& _device;
  DataCenter& _store;
  const DeviceState& _deviceState;
  MessageCenter& _messages;
  Scheduler& _scheduler;
  PendingEdits& _pendingEdits;
  BroadcastReceiver& _topics;
  EditHooks& _hooks;
  Logger _log;
  // Joins the device refresh: a refresh that is not ours means the store was replaced.
  Observable _refreshWatch;

  std::deque<Step> _undo;
  std::deque<Step> _redo;
  std::shared_ptr<const Tuning> _known;
  bool _stepOpen = false;
  // The last edit announced, for the quick way through a drag's moves.
  EditLabel _lastLabel;
  EditPhase _lastPhase = EditPhase::kSingle;
  // The places the open step edits; the step is labelled with the first.
  std::vector<EditLabel> _stepPlaces;
  bool _editedSinceCheck = false;
  std::optional<TimerId> _settleTimer;
  // Pending while the user event that opened the step is being handled.
  std::optional<TimerId> _turnTimer;
  bool _restoring = false;
};

}  // namespace orlivo
