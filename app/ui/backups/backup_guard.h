#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "app/platform/app_context.h"
#include "app/presets/backup_store.h"
#include "app/presets/backup_writer.h"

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

  // Writes through `writer`, which must outlive the guard.
  using Collaborators = orlivo::Collaborators<BackupWriter>;
  explicit BackupGuard(BackupWriter& writer) : _writer(writer) {}
  // "backups" under the platform's application-data location; empty when the platform has none.
  static std::filesystem::path defaultFolder() { return dataFolder("backups"); }
  // The folder `name` under the platform's application-data location, where the backups are kept
  // too; empty when the platform has none.
  static std::filesystem::path dataFolder(const char* name);

  const BackupStore& store() const;

  // Backs up what the store holds now, then calls `then` (on the user-interface thread): true once
  // the backup is written; after a failure, true on OK and false on CANCEL (or a click outside)
  // of the question. Dialogs and the toast appear on the overlay of `anchor`'s window; when
  // `anchor` is gone by then, `then` is not called. `spare` is a backup that must survive the
  // trimming to 30 because the action is about to read it. Returns false, doing nothing but
  // saying so, while an earlier backup is still being written.
  bool backUpThen(const BackupReason& reason, QWidget* anchor, Then then,
                  const std::filesystem::path& spare = {});
  bool busy() const;
  // While a backup is being written, says so with a toast on `anchor`'s window and returns true:
  // the press that asked for another one is not taken.
  bool refusesWhileBusy(QWidget* anchor) const;
  // A backup could not be written: says so with a toast on `anchor`'s window and asks whether to
  // go on without it; `then` hears true on OK, false on CANCEL or a click outside, and false at
  // once when there is no window to ask on.
  void askToGoOnWithout(QWidget* anchor, const Then& then);

 private:
  void finish(const BackupSaved& saved, const QPointer<QWidget>& anchor, const Then& then);

  BackupWriter& _writer;
};

}  // namespace orlivo
