#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// The arrow between an output card and its drop column. A tap anywhere in its area reports true;
// the flag it is given does not change the drawing. 50 x 50 unless its place stretches it.
class ArrowCheckButton : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  ArrowCheckButton(bool checked, std::function<void(bool)> onChanged, QWidget* parent = nullptr,
                   BiText accessibleName = {"Route", "路由"});

  QSize sizeHint() const override { return {50, 50}; }
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return _accessibleName.text(); }
  void accessiblePress() override { click(); }

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(bool)> _onChanged;
  BiText _accessibleName;
};

}  // namespace orlivo
