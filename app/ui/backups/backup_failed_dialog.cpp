/*
 * Sets the size, the question in two languages and the object names of a QuestionDialog; the
 * buttons and the answer come from that base class.
 */
#include "app/ui/backups/backup_failed_dialog.h"

#include "app/ui/controls/click_button.h"

namespace orlivo {

BackupFailedDialog::BackupFailedDialog(QWidget* parent)
    : QuestionDialog(kWidth, kHeight,
                     {"The backup could not be saved. Go on without a backup?",
                      "备份未能保存。不备份继续吗？"},
                     parent) {
  setObjectName("BackupFailedDialog");
  cancelButton()->setObjectName("BackupFailedCancel");
  okButton()->setObjectName("BackupFailedOk");
}

}  // namespace orlivo
