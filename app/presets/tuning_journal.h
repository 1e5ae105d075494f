#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/platform/scheduler.h"
#include "app/platform/status.h"
#include "app/platform/task_runner.h"
#include "app/presets/journal_file.h"
#include "app/store/data_center.h"
#include "app/store/processor_identity.h"

namespace orlivo {

// What reading a processor's journal gave: the entry when the status is ok.
struct JournalRead {
  Status status;
  JournalEntry entry;
};

// Keeps the live tuning of the connected processor on disk, so a crash or a power loss loses at
// most a few seconds of tuning: one file per processor in a folder of its own (beside the
// backups), replaced atomically (a temporary file renamed into place) a few seconds after the
// tuning last changed. A drag writes once it rests, never on its moves; a change that keeps going
// is written at the latest kLongestWaitMs after the first unwritten change. Files are written
// away from the user-interface thread, one at a time and in order.
//
// Nothing is journalled until follow(): the caller first compares the processor's tuning with its
// last journal (differsFrom) and asks about a restore, which the next write would overwrite.
class TuningJournal {
 public:
  static constexpr int kQuietMs = 2000;
  static constexpr int kLongestWaitMs = 10000;

  // Journals what `store` plays into `folder` (made when missing), timing on `scheduler`, writing
  // through `runner`, dating entries by `clock`; failed writes are logged to `log`.
  TuningJournal(std::filesystem::path folder, const DataCenter& store, Scheduler& scheduler,
                TaskRunner& runner, Clock& clock, Log& log);
  ~TuningJournal();
  TuningJournal(const TuningJournal&) = delete;
  TuningJournal& operator=(const TuningJournal&) = delete;

  const std::filesystem::path& folder() const { return _folder; }
  // Where the journal of `processor` is kept.
  std::filesystem::path pathFor(const ProcessorIdentity& processor) const;

  // The last journal of `processor`: fails when there is none, it cannot be read, it is damaged,
  // or it belongs to another processor.
  JournalRead read(const ProcessorIdentity& processor) const;

  // Journals the live tuning of `processor` from now on, starting with what plays now.
  void follow(const ProcessorIdentity& processor);
  // Stops journalling (the link went down) after writing what is still waiting.
  void stopFollowing();
  const std::optional<ProcessorIdentity>& following() const { return _processor; }

  // The tuning may have changed (told once per edited event): writes kQuietMs after the last
  // such call. Ignored while no processor is followed.
  void noteChanged();
  // True while a change waits for its write or a write is under way.
  bool pending() const;
  // Writes at once what waits, then calls `done` on the application thread once every write has
  // finished, with the outcome of the last one; calls it at once when nothing is pending. For
  // quitting: the window closes when the journal is on disk.
  void flush(std::function<void(Status)> done);
  // The outcome of the last write (success before any).
  const Status& lastWrite() const { return _lastWrite; }

 private:
  struct Write {
    std::filesystem::path path;
    Bytes bytes;
  };

  void cancelTimers();
  // Takes what plays now and writes it, or queues it behind the write under way.
  void writeNow();
  void start(Write write);
  void onWritten(const Status& status);

  std::filesystem::path _folder;
  const DataCenter& _store;
  Scheduler& _scheduler;
  TaskRunner& _runner;
  Clock& _clock;
  Logger _log;
  std::optional<ProcessorIdentity> _processor;
  bool _changed = false;
  std::optional<TimerId> _quietTimer;
  std::optional<TimerId> _longestWaitTimer;
  bool _writing = false;
  // The newest state taken while a write was under way; it goes next, replacing any older one.
  std::optional<Write> _next;
  std::vector<std::function<void(Status)>> _flushWaiters;
  Status _lastWrite;
  // Writes finishing after this journal is gone find it expired.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace orlivo
