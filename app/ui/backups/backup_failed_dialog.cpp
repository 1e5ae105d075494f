#include "app/ui/backups/backup_failed_dialog.h"

#include "app/ui/controls/click_button.h"

namespace orlivo {

BackupFailedDialog::BackupFailedDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight,
                  {"The backup could not be saved. Go on without a backup?",
                   "备份未能保存。不备份继续吗？"},
                  parent),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _ok(new ClickButton(
          {"OK", "确定"}, [this] { closeWith(true); }, this)) {
  setObjectName("BackupFailedDialog");
  _cancel->setObjectName("BackupFailedCancel");
  _ok->setObjectName("BackupFailedOk");
  // The answer matters: Tab moves between the two, Space presses the one with the focus.
  _cancel->setFocusPolicy(Qt::StrongFocus);
  _ok->setFocusPolicy(Qt::StrongFocus);
  addButtonRow({_cancel, _ok});
  // The keyboard starts on the answer that replaces nothing.
  setFocusProxy(_cancel);
}

}  // namespace orlivo
