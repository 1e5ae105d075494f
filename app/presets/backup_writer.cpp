#include "app/presets/backup_writer.h"

#include <string>
#include <utility>

#include "app/platform/native_text.h"

namespace orlivo {

BackupWriter::BackupWriter(BackupStore& backups, const DataCenter& store, TaskRunner& tasks,
                           Clock& clock, Log& log)
    : _backups(backups),
      _store(store),
      _tasks(tasks),
      _clock(clock),
      _log(log, LogModule::kPresets) {}

bool BackupWriter::backUp(const BackupReason& reason, Done done,
                          const std::filesystem::path& spare) {
  if (_busy) {
    return false;
  }
  _busy = true;
  // The state before the action is taken now, on this thread; only the bytes travel. What plays
  // goes with it while it is not written: the backup is then its only copy.
  BackupContents contents = BackupContents::of(_store);
  const LocalDateTime now = _clock.now();
  BackupStore backups = _backups;
  _tasks.run<BackupSaved>([backups, contents = std::move(contents), reason, now,
                           spare] { return backups.save(contents, reason, now, spare); },
                          [this, done = std::move(done)](const BackupSaved& saved) {
                            _busy = false;
                            report(saved);
                            done(saved);
                          });
  return true;
}

void BackupWriter::report(const BackupSaved& saved) const {
  if (saved.status.ok()) {
    _log.info("backup saved: " + utf8FromPath(saved.path) +
              (saved.livePath.empty() ? "" : ", live: " + utf8FromPath(saved.livePath)) +
              (saved.removed > 0 ? ", oldest removed: " + std::to_string(saved.removed) : ""));
  } else {
    _log.warning("backup not saved in " + utf8FromPath(_backups.folder()) + ": " +
                 saved.status.describe());
  }
}

}  // namespace orlivo
