#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/platform/task_runner.h"
#include "app/presets/backup_store.h"
#include "app/store/data_center.h"

namespace orlivo {

// Keeps a backup of the six stored modes and the device-wide values, as a preset file, before an
// action replaces them (IMPORT, factory reset, WRITE over a stored mode); while the live tuning is
// not written, a live companion beside it holds what plays. The backup is written
// away from the user-interface thread; the action goes ahead once it is on disk. When it cannot
// be written, a toast says so and the user is asked whether to go on without it.
class BackupGuard {
 public:
  // Called with true when the action may go ahead, false when the user chose not to.
  using Then = std::function<void(bool goOn)>;

  // Writes into `store` what `dataCenter` holds, away from the user-interface thread on
  // `runner`, dated by `clock`; lines go to `log`. All must outlive the guard.
  using Collaborators = orlivo::Collaborators<BackupStore, DataCenter, TaskRunner, Clock, Log>;
  BackupGuard(BackupStore& store, const DataCenter& dataCenter, TaskRunner& runner,
              const Clock& clock, Log& log)
      : _store(store),
        _dataCenter(dataCenter),
        _runner(runner),
        _clock(clock),
        _log(log, LogModule::kUi) {}
  BackupGuard(const BackupGuard&) = delete;
  BackupGuard& operator=(const BackupGuard&) = delete;
  // "backups" under the platform's application-data location; empty when the platform has none.
  static std::filesystem::path defaultFolder() { return dataFolder("backups"); }
  // The folder `name` under the platform's application-data location, where the backups are kept
  // too; empty when the platform has none.
  static std::filesystem::path dataFolder(const char* name);

  const BackupStore& store() const { return _store; }

  // Backs up what the store holds now, then calls `then` (on the user-interface thread): true once
  // the backup is written; after a failure, true on OK and false on CANCEL (or a click outside)
  // of the question. Dialogs and the toast appear on the overlay of `anchor`'s window; when
  // `anchor` is gone by then, `then` is not called. `spare` is a backup that must survive the
  // trimming to 30 because the action is about to read it. Returns false, doing nothing but
  // saying so, while an earlier backup is still being written.
  bool backUpThen(const BackupReason& reason, QWidget* anchor, Then then,
                  const std::filesystem::path& spare = {});
  bool busy() const { return _busy; }
  // While a backup is being written, says so with a toast on `anchor`'s window and returns true:
  // the press that asked for another one is not taken.
  bool refusesWhileBusy(QWidget* anchor) const;

 private:
  void finish(const BackupSaved& saved, const QPointer<QWidget>& anchor, const Then& then);

  BackupStore& _store;
  const DataCenter& _dataCenter;
  TaskRunner& _runner;
  const Clock& _clock;
  Logger _log;
  bool _busy = false;
};

}  // namespace orlivo
