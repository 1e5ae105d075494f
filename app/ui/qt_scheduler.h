#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "app/platform/scheduler.h"

namespace orlivo {

// One-shot timers on the Qt event loop of the UI thread: each pending timer is a single-shot
// QTimer owned by the scheduler.
class QtScheduler : public Scheduler {
 public:
  QtScheduler() = default;
  ~QtScheduler() override;

  TimerId after(int delayMs, std::function<void()> fn) override;
  void cancel(TimerId id) override;
  std::size_t pendingCount() const { return _timers.size(); }

 private:
  void fire(TimerId id);

  std::map<TimerId, QTimer*> _timers;
  TimerId _nextId = 1;
};

}  // namespace orlivo
