#include "app/ui/qt_scheduler.h"

#include <algorithm>

namespace orlivo {

QtScheduler::~QtScheduler() {
  for (auto& [id, timer] : _timers) {
    delete timer;
  }
}

TimerId QtScheduler::after(int delayMs, std::function<void()> fn) {
  TimerId id = _nextId++;
  auto* timer = new QTimer();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, [this, id, fn = std::move(fn)]() {
    fire(id);
    fn();
  });
  _timers.emplace(id, timer);
  timer->start(std::max(0, delayMs));
  return id;
}

void QtScheduler::cancel(TimerId id) {
  auto it = _timers.find(id);
  if (it == _timers.end()) {
    return;
  }
  delete it->second;
  _timers.erase(it);
}

void QtScheduler::fire(TimerId id) {
  // The timer is done; its slot still runs, so it is deleted from the event loop.
  auto it = _timers.find(id);
  if (it != _timers.end()) {
    it->second->deleteLater();
    _timers.erase(it);
  }
}

}  // namespace orlivo
