#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/accessible_control.h"

namespace orlivo {

// A 60 x 60 round ON/OFF toggle, centred in its space: "ON" in black on green when checked,
// "OFF" in black on grey otherwise. Pressing reports the opposite flag; the drawing changes only
// when the caller sets the new flag.
class RoundedCheckButton : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kDiameter = 60;

  RoundedCheckButton(bool checked, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

  // The text shown for the current flag, in the active language.
  QString stateText() const;
  QColor fillColor() const;

  QSize sizeHint() const override { return {kDiameter, kDiameter}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return stateText(); }
  std::optional<bool> accessibleChecked() const override { return isChecked(); }
  void accessiblePress() override { click(); }

 protected:
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF circle() const;

  std::function<void(bool)> _onChanged;
};

}  // namespace orlivo
