#include "app/ui/quit_guard.h"

#include "app/model/pending_edits.h"
#include "app/platform/device_link.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"

namespace orlivo {

void QuitGuard::begin() {
  if (_started) {
    return;
  }
  _started = true;
  PendingEdits::instance().flushAll();
  poll();
}

bool QuitGuard::linkIdle() { return DeviceLink::current().everythingWritten(); }

void QuitGuard::poll() {
  if (linkIdle() || _waitedMs >= kMaxWaitMs) {
    if (!linkIdle()) {
      moduleLog(LogModule::kUi).warning("quitting with frames still unwritten");
    }
    _quit();
    return;
  }
  _waitedMs += kPollMs;
  Scheduler::current().after(kPollMs, [this] { poll(); });
}

}  // namespace orlivo
