#pragma once

#include <functional>

namespace orlivo {

// Lets the application end without losing the last edits of a burst: when the window closes, the
// edits still waiting in coalescing timers are sent at once, the journal of the live tuning (when
// the context keeps one) writes what waits, and the application quits as soon as the link has
// written every queued frame and the journal is on disk, or after kMaxWaitMs when they cannot.
class QuitGuard {
 public:
  static constexpr int kPollMs = 20;
  static constexpr int kMaxWaitMs = 2000;

  explicit QuitGuard(std::function<void()> quit) : _quit(std::move(quit)) {}

  // Starts the shutdown (once; later calls do nothing).
  void begin();
  bool started() const { return _started; }

 private:
  static bool linkIdle();
  void flushJournal();
  void poll();

  std::function<void()> _quit;
  bool _started = false;
  int _waitedMs = 0;
  bool _journalWritten = true;
};

}  // namespace orlivo
