/*
 * A button that proposes a new flag instead of taking it. A click goes through report() to the
 * caller's callback, and the colours are worked out from the current flags, so the look stays as
 * it was until the caller answers with setChecked.
 */
#include "app/ui/controls/check_button.h"

#include "app/ui/theme.h"

namespace orlivo {

CheckButton::CheckButton(bool checked, std::function<void(bool)> onChanged, BiText label,
                         CheckButtonStyle style, QWidget* parent)
    : OutlinedButton(std::move(label), parent), _onChanged(std::move(onChanged)) {
  setCheckable(true);
  setChecked(checked);
  setEnabled(style.enabled);
  if (style.padding) {
    setPadding(*style.padding);
  }
  if (style.font) {
    setLabelFont(*style.font);
  }
  connect(this, &QAbstractButton::clicked, this, &CheckButton::report);
}

QColor CheckButton::fillColor() const {
  if (isChecked()) {
    return theme::kAccent;
  }
  return isEnabled() ? theme::kButtonFill : theme::kButtonFaintFill;
}

QColor CheckButton::textColor() const { return isEnabled() ? theme::kText : theme::kDisabledText; }

void CheckButton::report() {
  // The flag still has its value from before the press, so an unchecked button reports true.
  if (std::function<void(bool)> onChanged = _onChanged) {
    onChanged(!isChecked());
  }
}

}  // namespace orlivo
