/*
 * Puts a backup between a request and the action that replaces data. backUpThen turns the request
 * away while the writer is busy, otherwise it hands the writer a callback that ends in finish.
 * There a good status lets the action go ahead, and a failed one leads to askToGoOnWithout, where
 * the user's answer becomes the argument of `then`.
 */
#include "app/ui/backups/backup_guard.h"

#include <QStandardPaths>

#include "app/platform/app_context.h"
#include "app/presets/backup_writer.h"
#include "app/ui/backups/backup_failed_dialog.h"
#include "app/ui/bilingual.h"
#include "app/ui/overlay_host.h"
#include "app/ui/path_text.h"

namespace orlivo {

std::filesystem::path BackupGuard::dataFolder(const char* name) {
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // An empty base joined with "backups" would give the relative path "backups", which resolves
  // against the working directory.
  if (base.isEmpty()) {
    return {};
  }
  return pathOf(base) / name;
}

const BackupStore& BackupGuard::store() const { return _writer.store(); }

bool BackupGuard::busy() const { return _writer.busy(); }

bool BackupGuard::backUpThen(const BackupReason& reason, QWidget* anchor, Then then,
                             const std::filesystem::path& spare) {
  if (refusesWhileBusy(anchor)) {
    return false;
  }
  // The anchor is held through a QPointer because its window can be destroyed while the backup is
  // written; finish then finds it null. The guard is captured as a bare pointer, so it must still
  // exist when the writer calls back.
  return _writer.backUp(
      reason,
      [this, anchor = QPointer<QWidget>(anchor), then = std::move(then)](const BackupSaved& saved) {
        finish(saved, anchor, then);
      },
      spare);
}

bool BackupGuard::refusesWhileBusy(QWidget* anchor) const {
  if (!busy()) {
    return false;
  }
  if (OverlayHost* overlay = anchor != nullptr ? OverlayHost::of(anchor) : nullptr) {
    overlay->showToast(tr2("A backup is still being written", "备份尚未写完"));
  }
  return true;
}

void BackupGuard::finish(const BackupSaved& saved, const QPointer<QWidget>& anchor,
                         const Then& then) {
  if (!anchor) {
    return;
  }
  if (saved.status.ok()) {
    then(true);
    return;
  }
  askToGoOnWithout(anchor, then);
}

void BackupGuard::askToGoOnWithout(QWidget* anchor, const Then& then) {
  OverlayHost* overlay = OverlayHost::of(anchor);
  if (overlay == nullptr) {
    then(false);  // nobody to ask: without a backup, nothing is replaced
    return;
  }
  overlay->showToast(tr2("The backup could not be saved", "备份未能保存"));
  (new BackupFailedDialog())->openOn(*overlay, /*dismissible=*/true, [then](const QVariant& r) {
    then(DialogPanel::isTrue(r));
  });
}

}  // namespace orlivo
