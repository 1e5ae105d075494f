#include "app/ui/accessible_control.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QValidator>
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

// A value field: a line edit whose text and number assistive technology reads and edits.
class FieldAccessible : public ControlAccessible,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface,
                        public QAccessibleValueInterface {
 public:
  FieldAccessible(QLineEdit* edit, AccessibleField* field)
      : ControlAccessible(edit, field), _edit(edit), _field(field) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
      default:
        return ControlAccessible::interface_cast(type);
    }
  }

  // Text.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && _edit->hasSelectedText()) {
      *start = _edit->selectionStart();
      *end = *start + static_cast<int>(_edit->selectedText().size());
    }
  }
  int selectionCount() const override { return _edit->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int /*index*/) override { _edit->deselect(); }
  void setSelection(int /*index*/, int start, int end) override {
    _edit->setSelection(start, end - start);
  }
  int cursorPosition() const override { return _edit->cursorPosition(); }
  void setCursorPosition(int position) override { _edit->setCursorPosition(position); }
  QString text(int start, int end) const override { return _edit->text().mid(start, end - start); }
  using ControlAccessible::text;
  int characterCount() const override { return static_cast<int>(_edit->text().size()); }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Editable text: the edit passes the field's input filter as typing does.
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    QString edited = _edit->text();
    edited.replace(start, end - start, text);
    int position = start + static_cast<int>(text.size());
    const QValidator* filter = _edit->validator();
    if (filter != nullptr && filter->validate(edited, position) == QValidator::Invalid) {
      return;
    }
    _edit->setText(edited);
    _edit->setCursorPosition(position);
  }

  // Value.
  QVariant currentValue() const override { return number(&AccessibleNumber::value); }
  void setCurrentValue(const QVariant& value) override {
    if (_edit->isEnabled() && value.canConvert<double>()) {
      _field->setAccessibleNumber(value.toDouble());
    }
  }
  QVariant maximumValue() const override { return number(&AccessibleNumber::maximum); }
  QVariant minimumValue() const override { return number(&AccessibleNumber::minimum); }
  QVariant minimumStepSize() const override { return number(&AccessibleNumber::step); }

 private:
  QVariant number(double AccessibleNumber::*part) const {
    std::optional<AccessibleNumber> shown = _field->accessibleNumber();
    return shown ? QVariant((*shown).*part) : QVariant();
  }

  QLineEdit* _edit;
  AccessibleField* _field;
};

QAccessibleInterface* controlFactory(const QString& /*key*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  auto* control = dynamic_cast<AccessibleControl*>(object);
  if (widget == nullptr || control == nullptr) {
    return nullptr;
  }
  auto* edit = qobject_cast<QLineEdit*>(object);
  auto* field = dynamic_cast<AccessibleField*>(object);
  if (edit != nullptr && field != nullptr) {
    return new FieldAccessible(edit, field);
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
