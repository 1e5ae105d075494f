/*
 * Lets assistive technology read and operate custom-painted widgets through Qt's accessibility
 * layer. Once installed, the factory wraps a widget that implements AccessibleControl, choosing a
 * richer wrapper for line edits that are also fields. The wrappers keep no copy of the control's
 * content: queries go back to the control, so answers follow its present state. Painted pieces
 * become child interfaces, made on first request and deleted with their parent. Changes travel the
 * other way, from the announce functions to an optional witness and then to Qt.
 */
#include "app/ui/accessible_control.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <QWidget>
#include <vector>

namespace orlivo {

namespace {

// One painted piece of a control. It asks the control for what it is each time, so it never
// describes a piece that has moved; it turns invalid once the control has fewer pieces.
class PartAccessible : public QAccessibleInterface {
 public:
  PartAccessible(QWidget* widget, const AccessibleControl* control, int index)
      : _widget(widget), _control(control), _index(index) {}

  // The widget test must come first: _control is a raw pointer to the same object, so it may be
  // followed only while the QPointer is set. If three parts shrink to two, the interface with
  // index 2 turns invalid and the other two stay usable.
  bool isValid() const override {
    return _widget != nullptr && _index < _control->accessiblePartCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return _widget != nullptr ? _widget->window()->windowHandle() : nullptr;
  }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation /*match*/) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  // Asked of Qt each time rather than stored, so no pointer to the parent's wrapper can go stale
  // here.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(_widget.data());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? part().name : QString();
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    // Only the corner needs mapping, the size stays. A part at (10, 20) in a widget whose origin
    // is at (100, 200) on screen is reported at (110, 220).
    const QRect local = part().rect;
    return {_widget->mapToGlobal(local.topLeft()), local.size()};
  }
  QAccessible::Role role() const override { return isValid() ? part().role : QAccessible::NoRole; }
  QAccessible::State state() const override {
    QAccessible::State s;
    // The short circuit matters: a part whose widget is gone counts as invisible without the
    // widget being touched.
    s.invisible = !isValid() || !_widget->isVisible();
    s.readOnly = true;
    return s;
  }

 private:
  AccessiblePart part() const { return _control->accessiblePart(_index); }

  QPointer<QWidget> _widget;
  const AccessibleControl* _control;
  int _index;
};

// QAccessibleWidget answers what the control does not, such as ordinary child widgets when there
// are no painted parts. The control and the widget are one object seen through two types.
class ControlAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  ControlAccessible(QWidget* widget, AccessibleControl* control)
      : QAccessibleWidget(widget, control->accessibleRole()), _control(control) {}
  // Registering a part hands its interface to Qt's cache, so it is deleted by id through the cache
  // and not with delete.
  ~ControlAccessible() override {
    for (QAccessible::Id id : _parts) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }
  // A copy would hold the same part ids and delete them a second time.
  ControlAccessible(const ControlAccessible&) = delete;
  ControlAccessible& operator=(const ControlAccessible&) = delete;

  int childCount() const override {
    const int parts = _control->accessiblePartCount();
    return parts > 0 ? parts : QAccessibleWidget::childCount();
  }
  QAccessibleInterface* child(int index) const override {
    if (_control->accessiblePartCount() == 0) {
      return QAccessibleWidget::child(index);
    }
    if (index < 0 || index >= _control->accessiblePartCount()) {
      return nullptr;
    }
    // Parts are registered in order without gaps, so the position in _parts is the part's index:
    // asking first for child 2 makes 0, 1 and 2. Entries stay when the control loses parts and
    // serve again if it regains them.
    while (static_cast<int>(_parts.size()) <= index) {
      const int next = static_cast<int>(_parts.size());
      _parts.push_back(
          QAccessible::registerAccessibleInterface(new PartAccessible(widget(), _control, next)));
    }
    return QAccessible::accessibleInterface(_parts[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (_control->accessiblePartCount() == 0) {
      return QAccessibleWidget::indexOfChild(child);
    }
    // Only parts already handed out by child() can match.
    for (std::size_t i = 0; i < _parts.size(); ++i) {
      if (QAccessible::accessibleInterface(_parts[i]) == child) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  // The cast to the exact interface type has to happen before the pointer becomes void*, because
  // with several base classes each one sits at its own address. Without a number no value
  // interface is offered, which announceValueChange relies on.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && _control->accessibleNumber()) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return _control->accessibleText();
      case QAccessible::Value:
        return _control->accessibleValue();
      case QAccessible::Description: {
        const QString description = _control->accessibleDescription();
        return description.isEmpty() ? QAccessibleWidget::text(t) : description;
      }
      default:
        return QAccessibleWidget::text(t);
    }
  }

  // Value.
  QVariant currentValue() const override { return number(&AccessibleNumber::value); }
  // The range is not applied here; the control receives the number as it was sent.
  void setCurrentValue(const QVariant& value) override {
    if (widget()->isEnabled() && value.canConvert<double>()) {
      _control->setAccessibleNumber(value.toDouble());
    }
  }
  QVariant maximumValue() const override { return number(&AccessibleNumber::maximum); }
  QVariant minimumValue() const override { return number(&AccessibleNumber::minimum); }
  QVariant minimumStepSize() const override { return number(&AccessibleNumber::step); }

  QAccessible::Role role() const override { return _control->accessibleRole(); }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // An engaged optional holding false still makes the control checkable, just unchecked; only an
    // empty one leaves both flags alone.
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

  // Press is carried out whatever the role, although only buttons and check boxes list it. For a
  // disabled widget it goes on to the base class instead of reaching the control.
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && widget()->isEnabled()) {
      _control->accessiblePress();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

 private:
  // The member pointer picks the field, so the four getters share one path. With a range of 0 to
  // 10, asking for maximum gives 10.0; without a number the result is an invalid QVariant.
  QVariant number(double AccessibleNumber::*part) const {
    std::optional<AccessibleNumber> shown = _control->accessibleNumber();
    return shown ? QVariant((*shown).*part) : QVariant();
  }

  AccessibleControl* _control;
  // The interfaces made for the parts so far, by index; they live as long as this one.
  mutable std::vector<QAccessible::Id> _parts;
};

// A value field: a line edit whose text and number assistive technology reads and edits.
class FieldAccessible : public ControlAccessible,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  FieldAccessible(QLineEdit* edit, AccessibleField* field)
      : ControlAccessible(edit, field), _edit(edit) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      case QAccessible::ValueInterface:
        // Always, also while the text is not a number: the interface must not come and go.
        return static_cast<QAccessibleValueInterface*>(this);
      default:
        return ControlAccessible::interface_cast(type);
    }
  }

  // Text.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A line edit has at most one selection, so other indexes report 0 to 0. With ".5" selected in
    // "12.5" the result is 2 to 4, the end being exclusive.
    if (index == 0 && _edit->hasSelectedText()) {
      *start = _edit->selectionStart();
      *end = *start + static_cast<int>(_edit->selectedText().size());
    }
  }
  int selectionCount() const override { return _edit->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int /*index*/) override { _edit->deselect(); }
  void setSelection(int /*index*/, int start, int end) override {
    // QLineEdit wants a length where the interface gives an end: 2 to 5 becomes start 2, length 3.
    // Adding a selection therefore replaces the one there was.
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
  // The whole text is reported as a single run without attributes, so a caller stepping from run
  // to run is done after one.
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // Editable text: the edit passes the field's input filter as typing does.
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Insertion and deletion are special cases of this. Replacing 3 to 4 in "12.5" with "75" gives
  // "12.75" and puts the cursor at 5, behind the new text.
  void replaceText(int start, int end, const QString& text) override {
    QString edited = _edit->text();
    edited.replace(start, end - start, text);
    int position = start + static_cast<int>(text.size());
    const QValidator* filter = _edit->validator();
    // setText does not consult the validator, so the check is made here on a copy. Intermediate
    // results pass, as half-typed numbers do, and the validator may adjust both text and position
    // before they are applied.
    if (filter != nullptr && filter->validate(edited, position) == QValidator::Invalid) {
      return;
    }
    _edit->setText(edited);
    // Has to follow setText, which moves the cursor to the end.
    _edit->setCursorPosition(position);
  }

 private:
  QLineEdit* _edit;
};

// Returning null tells Qt that this factory does not handle the object, so others can. The field
// test comes before the general case because a field is also an AccessibleControl and would
// otherwise lose its text interfaces.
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

// The one witness of the process, empty until set; returned by reference so that
// witnessAnnouncements can replace it.
std::function<void(QWidget*, QAccessible::Event)>& announcementWitness() {
  static std::function<void(QWidget*, QAccessible::Event)> witness;
  return witness;
}

void announce(QAccessibleEvent& change, QWidget* control) {
  if (announcementWitness()) {
    announcementWitness()(control, change.type());
  }
  QAccessible::updateAccessibility(&change);
}

}  // namespace

// Reads the value at the time of the call, so the control must have stored its new number first. A
// field whose text is not a number still announces, with an invalid value.
void announceValueChange(QWidget* control) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
  if (node == nullptr || node->valueInterface() == nullptr) {
    return;  // the platform bridge drops value events of objects without a number
  }
  QAccessibleValueChangeEvent change(control, node->valueInterface()->currentValue());
  announce(change, control);
}

void announceDescriptionChange(QWidget* control) {
  QAccessibleEvent change(control, QAccessible::DescriptionChanged);
  announce(change, control);
}

void witnessAnnouncements(std::function<void(QWidget*, QAccessible::Event)> witness) {
  announcementWitness() = std::move(witness);
}

// The factory is installed on the first call only, while the bridge is switched on at each call.
void installAccessibility() {
  static bool installed = false;
  if (!installed) {
    QAccessible::installFactory(controlFactory);
    installed = true;
  }
  QAccessible::setActive(true);
}

}  // namespace orlivo
