#pragma once

#include <functional>

#include "app/model/pending_edits.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/presets/tuning_journal.h"

namespace orlivo {

// Lets the application end without losing the last edits of a burst: when the window closes, the
// edits still waiting in coalescing timers are sent at once, the journal of the live tuning (when
// the context keeps one) writes what waits, and the application quits as soon as the link has
// written every queued frame and the journal is on disk, or after kMaxWaitMs when they cannot.
class QuitGuard {
 public:
  static constexpr int kPollMs = 20;
  static constexpr int kMaxWaitMs = 2000;

  // Flushes the context's pending edits and journal (when it keeps one), waits on its link and
  // scheduler, then calls `quit`.
  QuitGuard(AppContext& context, std::function<void()> quit);

  // Starts the shutdown (once; later calls do nothing).
  void begin();
  bool started() const { return _started; }

 private:
  bool linkIdle() const { return _link.everythingWritten(); }
  void flushJournal();
  void poll();

  PendingEdits& _pendingEdits;
  const DeviceLink& _link;
  Scheduler& _scheduler;
  TuningJournal* _journal;
  Logger _log;
  std::function<void()> _quit;
  bool _started = false;
  int _waitedMs = 0;
  bool _journalWritten = true;
};

}  // namespace orlivo
