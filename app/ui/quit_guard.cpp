#include "app/ui/quit_guard.h"

#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/presets/tuning_journal.h"

namespace orlivo {

void QuitGuard::begin() {
  if (_started) {
    return;
  }
  _started = true;
  PendingEdits::instance().flushAll();
  flushJournal();
  poll();
}

void QuitGuard::flushJournal() {
  AppContext& context = AppContext::current();
  if (!context.has<TuningJournal>()) {
    return;
  }
  _journalWritten = false;
  context.get<TuningJournal>().flush([this](const Status& status) {
    if (!status.ok()) {
      moduleLog(LogModule::kUi).warning("journal not written on quitting: " + status.describe());
    }
    _journalWritten = true;
  });
}

bool QuitGuard::linkIdle() { return DeviceLink::current().everythingWritten(); }

void QuitGuard::poll() {
  if ((linkIdle() && _journalWritten) || _waitedMs >= kMaxWaitMs) {
    if (!linkIdle()) {
      moduleLog(LogModule::kUi).warning("quitting with frames still unwritten");
    }
    if (!_journalWritten) {
      moduleLog(LogModule::kUi).warning("quitting before the journal is written");
    }
    _quit();
    return;
  }
  _waitedMs += kPollMs;
  Scheduler::current().after(kPollMs, [this] { poll(); });
}

}  // namespace orlivo
