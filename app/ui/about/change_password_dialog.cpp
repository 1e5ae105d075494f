/*
 * Asks for a new connection password twice and sends it to the device only when both entries agree
 * and form a number. OK leads to confirm, which either leaves the dialog open for another try or
 * sends the password and closes with true.
 */
#include "app/ui/about/change_password_dialog.h"

#include "app/device/device.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/overlay_host.h"

namespace orlivo {

ChangePasswordDialog::ChangePasswordDialog(Device& device, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Changing Password", "修改密码"}, parent),
      _device(device),
      _password(new PasswordField({"Enter new password", "输入新密码"}, kMaxDigits, this)),
      _confirmation(new PasswordField({"Confirm new password", "确认新密码"}, kMaxDigits, this)),
      _ok(new ClickButton(
          {"OK", "确定"}, [this] { confirm(); }, this)) {
  setObjectName("ChangePasswordDialog");
  _password->setObjectName("NewPassword");
  _confirmation->setObjectName("ConfirmPassword");
  _ok->setObjectName("ChangePasswordOk");
  body()->addWidget(_password);
  body()->addWidget(_confirmation);
  body()->addStretch(1);
  body()->addWidget(_ok, 0, Qt::AlignRight);
  // Focus given to the dialog goes to the first field, so typing can start at once.
  setFocusProxy(_password);
}

void ChangePasswordDialog::confirm() {
  if (_password->text().isEmpty() && _confirmation->text().isEmpty()) {
    return;  // nothing typed: not a number, nothing to send
  }
  // One empty field also ends here: "123" against "" passes the check above but differs, so the
  // toast is shown.
  if (_password->text() != _confirmation->text()) {
    if (OverlayHost* overlay = OverlayHost::of(this)) {
      overlay->showToast(
          tr2("Please confirm that the passwords are the same!", "请确认密码是一致的！"));
    }
    return;
  }
  // Text that yields no number sends nothing and leaves the dialog open. Either field could be
  // read, as they are equal by now.
  if (std::optional<std::uint32_t> password = _password->number()) {
    _device.changePassword(*password);
    closeWith(true);
  }
}

}  // namespace orlivo
