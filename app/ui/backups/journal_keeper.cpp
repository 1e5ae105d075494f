/*
 * Follows the device's state and decides when its journal is read, offered and written. When the
 * device becomes initialized, onDevice calls afterDump, which reads the last journal and either
 * starts following at once or asks through offerRestore. The answer may run restore, and following
 * starts after it. That order matters: following earlier could replace the old journal while the
 * question is still open.
 */
#include "app/ui/backups/journal_keeper.h"

#include "app/device/device.h"
#include "app/model/edit_history.h"
#include "app/model/effect.h"
#include "app/model/tuning_changes.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/task_runner.h"
#include "app/store/device_state.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {

// Pads with a leading zero: 7 becomes "07", while 12 stays as it is.
QString twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

// "2024-03-05 07:08", the minute a journal was written.
QString shownTime(const LocalDateTime& time) {
  return QString::number(time.year) + "-" + twoDigits(time.month) + "-" + twoDigits(time.day) +
         " " + twoDigits(time.hour) + ":" + twoDigits(time.minute);
}

}  // namespace

JournalKeeper::JournalKeeper(AppContext& context, QWidget* anchor)
    : QObject(anchor),
      _device(context.get<Device>()),
      _deviceState(context.get<DeviceState>()),
      _store(context.get<DataCenter>()),
      _effect(context.get<Effect>()),
      _history(context.get<EditHistory>()),
      _chosen(context.get<ChosenDevice>()),
      _journal(context.get<TuningJournal>()),
      _log(context.get<Log>(), LogModule::kUi),
      _anchor(anchor) {
  watch(context.get<TuningChanges>(), this, [this] { _journal.noteChanged(); });
  watch(_device, this, [this] { onDevice(); });
  // Handles a device that is already initialized when the keeper is made, without waiting for its
  // next change.
  onDevice();
}

void JournalKeeper::onDevice() {
  const bool initialized = _device.initialized();
  if (initialized && !_wasInitialized) {
    // Set before afterDump so that a device notice arriving while it runs does not start it a
    // second time.
    _wasInitialized = true;
    afterDump();
  }
  // Only the step from false to true counts: for the states false, true, true, false, true,
  // afterDump runs at the second and the fifth.
  _wasInitialized = initialized;
  if (!_device.connected() && _journal.following()) {
    _journal.stopFollowing();
  }
}

void JournalKeeper::afterDump() {
  const ProcessorIdentity processor =
      ProcessorIdentity::of(_chosen.deviceId, _chosen.name, _deviceState);
  const JournalRead last = _journal.read(processor);
  // A journal that cannot be read, for whatever reason, is no obstacle: the reason is logged and
  // following starts without a question.
  if (!last.status.ok()) {
    _log.info("no journal to offer: " + last.status.describe());
    follow(processor);
    return;
  }
  // Nothing to restore, or no window to ask on. offerRestore dereferences the overlay without a
  // test of its own and relies on this one.
  if (!last.entry.differsFrom(_store) || OverlayHost::of(_anchor) == nullptr) {
    follow(processor);
    return;
  }
  offerRestore(last.entry, processor);
}

void JournalKeeper::offerRestore(const JournalEntry& entry, const ProcessorIdentity& processor) {
  const QString when = shownTime(entry.time);
  auto* question =
      new QuestionDialog(kQuestionWidth, kQuestionHeight,
                         {"This processor plays another tuning than its journal of " + when +
                              ". Restore the journalled tuning?",
                          "此处理器播放的调音与 " + when + " 的日志不同。要恢复日志中的调音吗？"});
  question->setObjectName("JournalRestoreQuestion");
  // The answer comes long after this call has returned, so the entry and the identity are captured
  // as copies, and the keeper through a QPointer because it may be gone with its anchor.
  QPointer<JournalKeeper> self(this);
  question->openOn(*OverlayHost::of(_anchor), /*dismissible=*/true,
                   [self, entry, processor](const QVariant& r) {
                     if (!self) {
                       return;
                     }
                     // The processor may have disconnected while the question was open; a yes then
                     // restores nothing.
                     if (DialogPanel::isTrue(r) && self->_device.initialized()) {
                       self->restore(entry);
                     }
                     self->follow(processor);
                   });
}

void JournalKeeper::restore(const JournalEntry& entry) {
  // The journal's mode first: the live tuning belongs to it.
  if (entry.activeModeIndex != _effect.activeModeIndex() &&
      _effect.isSaved(entry.activeModeIndex)) {
    _effect.set(entry.activeModeIndex);
  }
  // Read after the mode switch above, so that the live tuning is put on top of the journal's mode.
  // An empty result means it could not be built from the store, and the history is left alone.
  std::optional<Tuning> target = entry.liveTuning(_store);
  if (!target) {
    _log.warning("the journal's tuning does not read: nothing restored");
    return;
  }
  _history.restoreTo(*target, {.kind = EditKind::kJournalRestore});
  _log.info("journal restored from " + shownTime(entry.time).toStdString());
}

void JournalKeeper::follow(const ProcessorIdentity& processor) {
  if (_device.initialized()) {
    _journal.follow(processor);
  }
}

}  // namespace orlivo
