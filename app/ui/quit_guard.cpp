/*
 * Runs the shutdown as a chain of scheduled polls that ends in the quit callback. The polls and
 * the journal's callback capture `this`, so the guard has to outlive them.
 */
#include "app/ui/quit_guard.h"

namespace orlivo {

QuitGuard::QuitGuard(AppContext& context, std::function<void()> quit)
    : _pendingEdits(context.get<PendingEdits>()),
      _link(context.get<DeviceLink>()),
      _scheduler(context.get<Scheduler>()),
      _journal(context.has<TuningJournal>() ? &context.get<TuningJournal>() : nullptr),
      _log(context.get<Log>(), LogModule::kUi),
      _quit(std::move(quit)) {}

void QuitGuard::begin() {
  if (_started) {
    return;
  }
  _started = true;
  // Edits go out before the first poll, or the link could look idle while they still wait.
  _pendingEdits.flushAll();
  flushJournal();
  poll();
}

void QuitGuard::flushJournal() {
  if (_journal == nullptr) {
    return;
  }
  // Cleared before flush(), so a callback that runs inside that call is not overwritten.
  _journalWritten = false;
  _journal->flush([this](const Status& status) {
    if (!status.ok()) {
      _log.warning("journal not written on quitting: " + status.describe());
    }
    // Set after a failure too, so a failed write does not hold up quitting.
    _journalWritten = true;
  });
}

void QuitGuard::poll() {
  if ((linkIdle() && _journalWritten) || _waitedMs >= kMaxWaitMs) {
    if (!linkIdle()) {
      _log.warning("quitting with frames still unwritten");
    }
    if (!_journalWritten) {
      _log.warning("quitting before the journal is written");
    }
    _quit();
    return;
  }
  _waitedMs += kPollMs;
  _scheduler.after(kPollMs, [this] { poll(); });
}

}  // namespace orlivo
