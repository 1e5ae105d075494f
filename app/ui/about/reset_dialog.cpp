/*
 * Confirms a factory reset and carries it out, after a backup when a guard was given. OK runs
 * confirm, which reaches reset directly or through the guard's answer; declining there closes the
 * dialog with false, as CANCEL does.
 */
#include "app/ui/about/reset_dialog.h"

#include <QPointer>

#include "app/device/device.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/controls/click_button.h"

namespace orlivo {

ResetDialog::ResetDialog(Device& device, BroadcastReceiver& bus, BackupGuard* guard,
                         QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Restore to factory configuration?", "确定还原为出厂配置？"},
                  parent),
      _device(device),
      _bus(bus),
      _guard(guard),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _ok(new ClickButton(
          {"OK", "确定"}, [this] { confirm(); }, this)) {
  setObjectName("ResetDialog");
  _cancel->setObjectName("ResetCancel");
  _ok->setObjectName("ResetOk");
  addButtonRow({_cancel, _ok});
}

void ResetDialog::confirm() {
  if (_guard == nullptr) {
    reset();
    return;
  }
  QPointer<ResetDialog> self(this);
  _guard->backUpThen({BackupAction::kFactoryReset}, this, [self](bool goOn) {
    // The answer may arrive after the dialog was destroyed or closed; the reset must not run then.
    if (!self || self->isClosed()) {
      return;
    }
    if (goOn) {
      self->reset();
    } else {
      self->closeWith(false);
    }
  });
}

void ResetDialog::reset() {
  _device.factoryReset();
  // _bus is still read after this call, so closeWith must not destroy the dialog at once. The
  // dialog is closed before the new initialisation is announced.
  closeWith(true);
  _bus.publish(topics::kInitStarted, InitKind::kAfterFactoryReset);
}

}  // namespace orlivo
