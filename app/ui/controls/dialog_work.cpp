#include "app/ui/controls/dialog_work.h"

#include <utility>
#include <vector>

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

DialogWork::DialogWork(DialogPanel& dialog, std::function<void()> stop)
    : _dialog(dialog), _stop(std::move(stop)) {
  _dialog._work.push_back(this);
}

DialogWork::~DialogWork() {
  // The dialog is going without having closed: end everything as closing would.
  _dialog.finish();
  stop();  // work started after the dialog closed
  std::erase(_dialog._work, this);
}

void DialogWork::stop() {
  std::function<void()> stop = std::exchange(_stop, nullptr);
  if (stop) {
    stop();
  }
}

DialogTimer::DialogTimer(DialogPanel& dialog, Scheduler& scheduler)
    : _scheduler(scheduler), _untilClosed(dialog, [this] { cancel(); }) {}

DialogTimer::~DialogTimer() { cancel(); }

void DialogTimer::start(int delayMs, std::function<void()> fn) {
  cancel();
  _id = _scheduler.after(delayMs, [this, fn = std::move(fn)] {
    _id.reset();
    fn();
  });
}

void DialogTimer::cancel() {
  if (_id) {
    _scheduler.cancel(*_id);
    _id.reset();
  }
}

}  // namespace orlivo
