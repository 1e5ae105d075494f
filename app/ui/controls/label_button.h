#pragma once

#include "app/ui/controls/outlined_button.h"

namespace orlivo {

// A line of information drawn as an enabled button (version, model, firmware lines); pressing it
// does nothing.
class LabelButton : public OutlinedButton {
  Q_OBJECT

 public:
  explicit LabelButton(BiText label, QWidget* parent = nullptr);

  QColor fillColor() const override;
  QColor textColor() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  void accessiblePress() override {}
};

}  // namespace orlivo
