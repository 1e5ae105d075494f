/*
 * Writes the followed processor's live tuning to its journal file some time after it changes.
 * noteChanged marks the change and arms two timers; whichever fires first calls writeNow, which
 * takes a snapshot and starts it or parks it in _next. onWritten starts a parked write, and only
 * when none is left does it answer the callers waiting in flush.
 */
#include "app/presets/tuning_journal.h"

#include <system_error>
#include <utility>

#include "app/platform/native_text.h"
#include "app/presets/file_bytes.h"

namespace orlivo {

TuningJournal::TuningJournal(std::filesystem::path folder, const DataCenter& store,
                             Scheduler& scheduler, TaskRunner& runner, Clock& clock, Log& log)
    : _folder(std::move(folder)),
      _store(store),
      _scheduler(scheduler),
      _runner(runner),
      _clock(clock),
      _log(log, LogModule::kPresets) {}

// The timer callbacks hold a bare pointer to this object.
TuningJournal::~TuningJournal() { cancelTimers(); }

std::filesystem::path TuningJournal::pathFor(const ProcessorIdentity& processor) const {
  return _folder / JournalEntry::fileName(processor);
}

JournalRead TuningJournal::read(const ProcessorIdentity& processor) const {
  const std::filesystem::path path = pathFor(processor);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    return {Status::failure(ErrorCode::kNoJournal), {}};
  }
  FileBytes file = readWholeFile(utf8FromPath(path));
  JournalRead result{file.status, {}};
  if (result.status.ok()) {
    result.status = JournalEntry::decode(file.bytes, result.entry);
  }
  // The file name is only a hash, so the identity inside the file decides whose journal it is.
  if (result.status.ok() && !result.entry.processor.sameProcessor(processor)) {
    result.status = Status::failure(ErrorCode::kJournalOfAnotherProcessor);
  }
  return result;
}

void TuningJournal::follow(const ProcessorIdentity& processor) {
  _processor = processor;
  writeNow();
}

void TuningJournal::stopFollowing() {
  // writeNow needs _processor for the path and the entry, so the reset comes after it.
  if (_changed) {
    writeNow();
  }
  _processor.reset();
}

void TuningJournal::noteChanged() {
  if (!_processor) {
    return;
  }
  _changed = true;
  if (_quietTimer) {
    _scheduler.cancel(*_quietTimer);
  }
  // Changes at 0, 1500 and 3000 ms are written at 5000 ms, since each one restarts this wait.
  _quietTimer = _scheduler.after(kQuietMs, [this] {
    // Cleared first, so that cancelTimers does not cancel a timer that has already fired.
    _quietTimer.reset();
    writeNow();
  });
  // Not restarted by later changes: edits every second from 0 ms on are still written at 10000 ms.
  if (!_longestWaitTimer) {
    _longestWaitTimer = _scheduler.after(kLongestWaitMs, [this] {
      _longestWaitTimer.reset();
      writeNow();
    });
  }
}

bool TuningJournal::pending() const { return _changed || _writing || _next.has_value(); }

void TuningJournal::flush(std::function<void(Status)> done) {
  if (_changed) {
    writeNow();
  }
  if (!_writing) {
    done(_lastWrite);
    return;
  }
  _flushWaiters.push_back(std::move(done));
}

void TuningJournal::cancelTimers() {
  for (std::optional<TimerId>* timer : {&_quietTimer, &_longestWaitTimer}) {
    if (*timer) {
      _scheduler.cancel(**timer);
      timer->reset();
    }
  }
}

void TuningJournal::writeNow() {
  cancelTimers();
  _changed = false;
  if (!_processor) {
    return;
  }
  Write write{pathFor(*_processor), JournalEntry::of(_store, *_processor, _clock.now()).encode()};
  if (_writing) {
    _next = std::move(write);
    return;
  }
  start(std::move(write));
}

void TuningJournal::start(Write write) {
  _writing = true;
  std::weak_ptr<int> alive = _alive;
  _runner.run<Status>(
      [write = std::move(write)] {
        std::error_code error;
        // The error is not examined here; if the folder is missing, replaceFile fails and its
        // status is reported.
        std::filesystem::create_directories(write.path.parent_path(), error);
        return replaceFile(utf8FromPath(write.path), write.bytes);
      },
      [this, alive](const Status& status) {
        if (!alive.expired()) {
          onWritten(status);
        }
      });
}

void TuningJournal::onWritten(const Status& status) {
  _writing = false;
  _lastWrite = status;
  if (!status.ok()) {
    _log.warning("journal not written in " + utf8FromPath(_folder) + ": " + status.describe());
  }
  if (_next) {
    Write next = std::move(*_next);
    _next.reset();
    start(std::move(next));
    return;
  }
  // Moved out before the calls, so a callback that calls flush again does not alter the list being
  // walked.
  std::vector<std::function<void(Status)>> waiters = std::move(_flushWaiters);
  _flushWaiters.clear();
  for (const auto& done : waiters) {
    done(status);
  }
}

}  // namespace orlivo
