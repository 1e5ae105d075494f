#pragma once

#include <QAbstractButton>

#include "app/ui/accessible_control.h"

namespace orlivo {

// The 20 x 20 close control of the top bar: a grey circled cross.
class CloseButton : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  explicit CloseButton(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {20, 20}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override;
  void accessiblePress() override { click(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orlivo
