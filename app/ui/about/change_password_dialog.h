#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;
class Device;
class PasswordField;

// Sets a new connection password: two obscured fields of up to six digits that must agree; OK
// sends it to the processor and closes with true.
class ChangePasswordDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 200;
  static constexpr int kMaxDigits = 6;

  explicit ChangePasswordDialog(Device& device, QWidget* parent = nullptr);

  PasswordField* passwordField() const { return _password; }
  PasswordField* confirmationField() const { return _confirmation; }
  ClickButton* okButton() const { return _ok; }

 private:
  void confirm();

  Device& _device;
  PasswordField* _password;
  PasswordField* _confirmation;
  ClickButton* _ok;
};

}  // namespace orlivo
