#include "app/ui/controls/click_button.h"

#include "app/ui/theme.h"

namespace orlivo {

ClickButton::ClickButton(BiText label, std::function<void()> action, QWidget* parent)
    : OutlinedButton(std::move(label), parent) {
  connect(this, &QAbstractButton::clicked, this, &ClickButton::trigger);
  setAction(std::move(action));
}

void ClickButton::setAction(std::function<void()> action) {
  _action = std::move(action);
  setEnabled(static_cast<bool>(_action));
  update();
}

QColor ClickButton::fillColor() const {
  return hasAction() ? theme::kButtonFill : theme::kButtonFaintFill;
}

QColor ClickButton::textColor() const {
  return hasAction() ? theme::kText : theme::kDisabledText;
}

void ClickButton::trigger() {
  // A copy: the action may close the dialog that owns this button.
  if (std::function<void()> action = _action) {
    action();
  }
}

}  // namespace orlivo
