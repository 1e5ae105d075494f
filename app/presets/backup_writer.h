#pragma once

#include <filesystem>
#include <functional>

#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/platform/task_runner.h"
#include "app/presets/backup_store.h"
#include "app/store/data_center.h"

namespace orlivo {

// Writes the automatic backup taken before an action replaces stored modes (IMPORT, factory
// reset, WRITE over a stored mode): what the store holds when asked, with a live companion while
// the working copy is not written, written away from the application thread. One backup at a
// time: the actions that need one wait for it, so a second one is refused while the first is
// being written.
class BackupWriter {
 public:
  // Backs up `store` into the folder of `backups`, writing on `tasks`, named after `clock`'s
  // time; a line about each backup goes to `log`.
  using Collaborators = orlivo::Collaborators<BackupStore, DataCenter, TaskRunner, Clock, Log>;
  BackupWriter(BackupStore& backups, const DataCenter& store, TaskRunner& tasks, Clock& clock,
               Log& log);

  // What a backup did; `done` gets it on the application thread.
  using Done = std::function<void(const BackupSaved& saved)>;

  // Takes the state of the store now and writes it as a backup made before `reason`, sparing
  // `spare` (a backup the action is about to read) from the trimming. Returns false, doing
  // nothing, while an earlier backup is still being written.
  bool backUp(const BackupReason& reason, Done done, const std::filesystem::path& spare = {});
  // A backup is being written.
  bool busy() const { return _busy; }
  const BackupStore& store() const { return _backups; }

 private:
  void report(const BackupSaved& saved) const;

  BackupStore& _backups;
  const DataCenter& _store;
  TaskRunner& _tasks;
  Clock& _clock;
  Logger _log;
  bool _busy = false;
};

}  // namespace orlivo
