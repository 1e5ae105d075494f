#include "app/ui/backups/backup_guard.h"

#include <QStandardPaths>

#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/log.h"
#include "app/platform/task_runner.h"
#include "app/store/data_center.h"
#include "app/ui/backups/backup_failed_dialog.h"
#include "app/ui/bilingual.h"
#include "app/ui/overlay_host.h"
#include "app/ui/path_text.h"

namespace orlivo {

namespace {

std::string utf8Of(const std::filesystem::path& path) { return pathText(path).toStdString(); }

}  // namespace

std::filesystem::path BackupGuard::dataFolder(const char* name) {
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (base.isEmpty()) {
    return {};
  }
  return pathOf(base) / name;
}

bool BackupGuard::backUpThen(const BackupReason& reason, QWidget* anchor, Then then,
                             const std::filesystem::path& spare) {
  if (refusesWhileBusy(anchor)) {
    return false;
  }
  _busy = true;
  // The state before the action is taken now, on this thread; only the bytes travel. What plays
  // goes with it while it is not written: the backup is then its only copy.
  BackupContents contents = BackupContents::of(_dataCenter);
  LocalDateTime now = _clock.now();
  BackupStore store = _store;
  _runner.run<BackupSaved>(
      [store, contents = std::move(contents), reason, now, spare] {
        return store.save(contents, reason, now, spare);
      },
      [this, anchor = QPointer<QWidget>(anchor), then = std::move(then)](const BackupSaved& saved) {
        _busy = false;
        finish(saved, anchor, then);
      });
  return true;
}

bool BackupGuard::refusesWhileBusy(QWidget* anchor) const {
  if (!_busy) {
    return false;
  }
  if (OverlayHost* overlay = anchor != nullptr ? OverlayHost::of(anchor) : nullptr) {
    overlay->showToast(tr2("A backup is still being written", "备份尚未写完"));
  }
  return true;
}

void BackupGuard::finish(const BackupSaved& saved, const QPointer<QWidget>& anchor,
                         const Then& then) {
  if (saved.status.ok()) {
    _log.info("backup saved: " + utf8Of(saved.path) +
              (saved.livePath.empty() ? "" : ", live: " + utf8Of(saved.livePath)) +
              (saved.removed > 0 ? ", oldest removed: " + std::to_string(saved.removed) : ""));
  } else {
    _log.warning("backup not saved in " + utf8Of(_store.folder()) + ": " + saved.status.describe());
  }
  if (!anchor) {
    return;
  }
  if (saved.status.ok()) {
    then(true);
    return;
  }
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
