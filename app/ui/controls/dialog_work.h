#pragma once

#include <functional>
#include <optional>

#include "app/platform/scheduler.h"

namespace orlivo {

class DialogPanel;

// Work a dialog runs besides listening to topics: a scan, a transfer it follows. The dialog holds
// it as a member and the work stops once: when the dialog closes, or when the dialog is destroyed
// without closing. Then the first of the dialog's work members to go stops the dialog's listening
// and all of its work, in the order closing does, while every part of the dialog still exists. So
// no dialog has to remember to stop anything in its destructor.
class DialogWork {
 public:
  // `stop` ends the work.
  DialogWork(DialogPanel& dialog, std::function<void()> stop);
  ~DialogWork();
  DialogWork(const DialogWork&) = delete;
  DialogWork& operator=(const DialogWork&) = delete;

  // Ends the work now, unless it has ended.
  void stop();

 private:
  DialogPanel& _dialog;
  std::function<void()> _stop;
};

// A one-shot timer of a dialog: cancelled when the dialog closes and when it is destroyed.
class DialogTimer {
 public:
  DialogTimer(DialogPanel& dialog, Scheduler& scheduler);
  ~DialogTimer();
  DialogTimer(const DialogTimer&) = delete;
  DialogTimer& operator=(const DialogTimer&) = delete;

  // Runs `fn` once, `delayMs` milliseconds from now, in place of a call still waiting.
  void start(int delayMs, std::function<void()> fn);
  void cancel();
  bool pending() const { return _id.has_value(); }

 private:
  Scheduler& _scheduler;
  std::optional<TimerId> _id;
  // Last: it cancels the timer when the dialog closes, while the members above exist.
  DialogWork _untilClosed;
};

}  // namespace orlivo
