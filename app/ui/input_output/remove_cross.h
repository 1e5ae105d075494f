#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// The small grey cross in the top right corner of a card that removes what the card shows.
// Disabled, it is drawn faint and ignores presses.
class RemoveCross : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  RemoveCross(std::function<void()> onPressed, BiText name, QWidget* parent = nullptr);

  void setName(BiText name) { _name = std::move(name); }
  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return _name.text(); }
  void accessiblePress() override { click(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BiText _name;
};

}  // namespace orlivo
