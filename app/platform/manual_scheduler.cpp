/*
 * Keeps timers in a map sorted by due time and id, with a second map from id to due time so that
 * cancel can rebuild the key. Both maps must change together.
 */
#include "app/platform/manual_scheduler.h"

namespace orlivo {

TimerId ManualScheduler::after(int delayMs, std::function<void()> fn) {
  TimerId id = _nextId++;
  std::int64_t due = _nowMs + (delayMs > 0 ? delayMs : 0);
  _timers.emplace(std::make_pair(due, id), std::move(fn));
  _dueById.emplace(id, due);
  return id;
}

void ManualScheduler::cancel(TimerId id) {
  auto it = _dueById.find(id);
  if (it == _dueById.end()) {
    return;
  }
  _timers.erase(std::make_pair(it->second, id));
  _dueById.erase(it);
}

bool ManualScheduler::runNextDueBy(std::int64_t deadline) {
  if (_timers.empty() || _timers.begin()->first.first > deadline) {
    return false;
  }
  // Taken out before it runs, so the callback may start or cancel timers, its own id included.
  auto node = _timers.extract(_timers.begin());
  _dueById.erase(node.key().second);
  if (node.key().first > _nowMs) {
    _nowMs = node.key().first;
  }
  node.mapped()();
  return true;
}

void ManualScheduler::advance(std::int64_t ms) {
  std::int64_t deadline = _nowMs + ms;
  // With advance(100), a timer due at 30 that starts another for 50 later gets that one run at 80;
  // time then ends at 100.
  while (runNextDueBy(deadline)) {
  }
  _nowMs = deadline;
}

void ManualScheduler::runAll(int maxSteps) {
  for (int i = 0; i < maxSteps && !_timers.empty(); ++i) {
    runNextDueBy(_timers.begin()->first.first);
  }
}

}  // namespace orlivo
