#include "app/ui/accessible_control.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace orlivo {

namespace {

class ControlAccessible : public QAccessibleWidget {
 public:
  ControlAccessible(QWidget* widget, AccessibleControl* control)
      : QAccessibleWidget(widget, control->accessibleRole()), _control(control) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return _control->accessibleText();
      case QAccessible::Value:
        return _control->accessibleValue();
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QAccessible::Role role() const override { return _control->accessibleRole(); }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (auto checked = _control->accessibleChecked()) {
      s.checkable = true;
      s.checked = *checked;
    }
    if (role() == QAccessible::EditableText) {
      s.editable = true;
    }
    return s;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (role() == QAccessible::Button || role() == QAccessible::CheckBox) {
      names.prepend(pressAction());
    }
    return names;
  }

  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && widget()->isEnabled()) {
      _control->accessiblePress();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

 private:
  AccessibleControl* _control;
};

QAccessibleInterface* controlFactory(const QString& /*key*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  auto* control = dynamic_cast<AccessibleControl*>(object);
  if (widget == nullptr || control == nullptr) {
    return nullptr;
  }
  return new ControlAccessible(widget, control);
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (!installed) {
    QAccessible::installFactory(controlFactory);
    installed = true;
  }
  QAccessible::setActive(true);
}

}  // namespace orlivo
