#pragma once

#include <QLineEdit>
#include <QValidator>
#include <QWheelEvent>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// The text field inside a value entry control. It refuses edits through its owner's filter,
// selects everything when it gains the focus, gives the arrow keys, Enter and focus loss to its
// owner, and tells assistive technology what it edits ("band 5 gain").
class NumericField : public QLineEdit, public AccessibleField {
  Q_OBJECT

 public:
  struct Handlers {
    // The edit after filtering, or none to refuse it.
    std::function<std::optional<QString>(const QString&)> filter;
    // Up (+1), Down (-1), Page Up (+kPageSteps) or Page Down (-kPageSteps).
    std::function<void(int)> step;
    std::function<void()> enter;
    std::function<void()> focusLost;
    std::function<void(QWheelEvent*)> wheel;
    // The number the text shows, with its range, for assistive technology; and setting it there.
    std::function<std::optional<AccessibleNumber>()> number;
    std::function<void(double)> setNumber;
  };

  // Steps of one Page Up or Page Down: a long way (a 20 ms delay is 1000 steps) in few presses.
  static constexpr int kPageSteps = 10;

  NumericField(BiText accessibleName, Handlers handlers, QWidget* parent = nullptr);

  // Replaces the text as a rebuild from the model does: caret at the end, everything selected.
  void rebuildText(const QString& text);
  void setAccessibleName(BiText name) { _name = std::move(name); }
  const BiText& name() const { return _name; }
  // The unit drawn beside the field ("dB", "Hz", "%"): a screen reader and the tooltip say the
  // number with it.
  void setUnit(QString unit) { _unit = std::move(unit); }
  // Moves the focus to the next (or previous) field of the window, as Enter and Right do.
  void moveFocus(bool next);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::EditableText; }
  QString accessibleText() const override { return _name.text(); }
  QString accessibleValue() const override;
  std::optional<AccessibleNumber> accessibleNumber() const override {
    return _handlers.number ? _handlers.number() : std::nullopt;
  }
  void setAccessibleNumber(double value) override {
    if (_handlers.setNumber) {
      _handlers.setNumber(value);
    }
  }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The wheel belongs to the box around the field.
  void wheelEvent(QWheelEvent* event) override;

 private:
  class Filter;

  static int stepsOf(int key);
  void applyColours();
  QSize withoutStyleFrame(QSize size) const;

  BiText _name;
  QString _unit;
  Handlers _handlers;
  bool _selectOnRelease = false;
};

}  // namespace orlivo
