#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// The small square tick box that puts an output into the delay page's step group: an outlined
// field, filled with the accent colour and a white tick when checked. Pressing reports the
// opposite flag; the drawing changes only when the page sets the new flag.
class GroupTickBox : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kSide = 18;

  GroupTickBox(std::function<void(bool)> onChanged, BiText name, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {kSide, kSide}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleText() const override { return _name.text(); }
  std::optional<bool> accessibleChecked() const override { return isChecked(); }
  void accessiblePress() override { click(); }

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(bool)> _onChanged;
  BiText _name;
};

}  // namespace orlivo
