/*
 * Push buttons whose enabled state follows from having an action. setAction() stores the action
 * and enables or disables the button in one step, the colours follow that state, and a click runs
 * the action through trigger(). The symbol and stepper factories build on the same constructor.
 */
#include "app/ui/controls/click_button.h"

#include "app/ui/theme.h"

namespace orlivo {

ClickButton::ClickButton(BiText label, std::function<void()> action, QWidget* parent)
    : OutlinedButton(std::move(label), parent) {
  connect(this, &QAbstractButton::clicked, this, &ClickButton::trigger);
  setAction(std::move(action));
}

ClickButton* ClickButton::symbol(const QString& symbol, BiText accessibleName,
                                 std::function<void()> action, QWidget* parent) {
  // The symbol is the label in both languages, so the spoken name has to be set separately.
  auto* button = new ClickButton({symbol, symbol}, std::move(action), parent);
  button->setAccessibleName(std::move(accessibleName));
  button->setPadding(QMargins(0, 0, 0, 0));
  button->setLabelFont(theme::font(theme::kTitlePx));
  button->setFixedSize(26, 26);
  return button;
}

ClickButton* ClickButton::stepper(const BiText& controlName, int direction,
                                  std::function<void()> action, QWidget* parent) {
  // Any direction above 0 gives plus; 0 and below give minus.
  const bool up = direction > 0;
  BiText name{controlName.en + (up ? " increase" : " decrease"),
              controlName.zh + (up ? "增大" : "减小")};
  return symbol(up ? "+" : "\u2212", std::move(name), std::move(action), parent);
}

void ClickButton::setAction(std::function<void()> action) {
  _action = std::move(action);
  // This overrides an earlier setEnabled(): a button disabled by hand is enabled again when it
  // gets an action.
  setEnabled(static_cast<bool>(_action));
  update();
}

QColor ClickButton::fillColor() const {
  return isEnabled() ? theme::kButtonFill : theme::kButtonFaintFill;
}

QColor ClickButton::textColor() const { return isEnabled() ? theme::kText : theme::kDisabledText; }

void ClickButton::trigger() {
  // A copy: the action may close the dialog that owns this button.
  if (std::function<void()> action = _action) {
    action();
  }
}

}  // namespace orlivo
