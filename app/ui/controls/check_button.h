#pragma once

#include <QFont>
#include <QMargins>
#include <functional>
#include <optional>

#include "app/ui/controls/outlined_button.h"

namespace orlivo {

// Optional look of a CheckButton.
struct CheckButtonStyle {
  bool enabled = true;
  std::optional<QMargins> padding{};
  std::optional<QFont> font{};
};

// A toggle drawn from the flag its caller gives: accent fill when checked (also when disabled).
// Pressing it reports the opposite flag and changes nothing itself; the caller sets the new flag
// with setChecked when its model has changed.
class CheckButton : public OutlinedButton {
  Q_OBJECT

 public:
  CheckButton(bool checked, std::function<void(bool)> onChanged, BiText label,
              CheckButtonStyle style = {}, QWidget* parent = nullptr);

  QColor fillColor() const override;
  QColor textColor() const override;
  std::optional<bool> accessibleChecked() const override { return isChecked(); }
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }

 protected:
  // A press must not flip the flag: the caller owns it.
  void nextCheckState() override {}

 private:
  void report();

  std::function<void(bool)> _onChanged;
};

}  // namespace orlivo
