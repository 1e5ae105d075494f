/*
 * Connects a NumericField to a set of NumericRules and turns typing, keys, wheel and buttons into
 * reports of a wished value. The field calls handlers in the box, which parses and aligns the text
 * or adds a step, then calls report. Reporting does not change _value; setValue does, so steps and
 * comparisons start from the value last given, and the owner must give an accepted value back. The
 * remaining methods build the layouts the variants install.
 */
#include "app/ui/controls/numeric_box.h"

#include <QBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app/ui/controls/click_away_commit.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/theme.h"

namespace orlivo {

NumericBox::NumericBox(NumericRules rules, double value, std::function<void(double)> onChanged,
                       BiText accessibleName, QWidget* parent)
    : QWidget(parent),
      _rules(std::move(rules)),
      _value(value),
      _onChanged(std::move(onChanged)),
      _field(new NumericField(std::move(accessibleName),
                              {
                                  .filter = [this](const QString& t) { return _rules.filter(t); },
                                  .step = [this](int direction) { keyStep(direction); },
                                  .enter = [this] { enter(); },
                                  .focusLost = [this] { commit(); },
                                  .wheel = [this](QWheelEvent* event) { wheelEvent(event); },
                                  .number = [this] { return shownNumber(); },
                                  .setNumber = [this](double value) { commitNumber(value); },
                              },
                              this)) {
  _field->rebuildText(_rules.format(_value));
  ClickAwayCommit::enable(_field, this);
}

void NumericBox::setValue(double value) {
  _value = value;
  _field->rebuildText(_rules.format(value));
}

void NumericBox::showValue(double value) {
  // With the focus, any text counts as shown, since it may be half typed. Without it the text must
  // match: if the user left 50 but the model stays at 40, a notification of 40 puts 40 back
  // although _value never changed.
  const bool shown = _field->hasFocus() || _field->text() == _rules.format(value);
  if (value != _value || !shown) {
    setValue(value);
  }
}

void NumericBox::setBoxEnabled(bool enabled) { setEnabled(enabled); }

void NumericBox::report(double value) {
  // Calling a copy keeps the callback alive even if it destroys the box.
  if (std::function<void(double)> onChanged = _onChanged) {
    onChanged(value);
  }
}

void NumericBox::commit() {
  std::optional<double> typed = _rules.parse(_field->text());
  if (!typed) {
    _field->setText(_rules.format(_value));
    return;
  }
  double aligned = _rules.aligned(*typed);
  _field->setText(_rules.format(aligned));
  // The field shows the aligned text either way. With the gain rules and a value of 1.25, typing
  // 1.3 shows 1.25 again and reports nothing.
  if (_rules.changedBetween(_value, aligned)) {
    report(aligned);
  }
}

std::optional<AccessibleNumber> NumericBox::shownNumber() const {
  std::optional<double> shown = _rules.parse(_field->text());
  if (!shown) {
    return std::nullopt;
  }
  return AccessibleNumber{
      .value = *shown, .minimum = _rules.min, .maximum = _rules.max, .step = _rules.step};
}

// Takes the same path as typed text, so a number set by assistive technology is aligned and
// compared too.
void NumericBox::commitNumber(double value) {
  _field->setText(_rules.format(value));
  commit();
}

void NumericBox::commitPendingText() {
  if (_field->text() != _rules.format(_value)) {
    commit();
  }
}

void NumericBox::enter() {
  switch (_rules.enter) {
    // Only the text changes here; the report comes from commit when moveFocus below takes the
    // focus to another field.
    case NumericRules::Enter::kReformat:
      if (std::optional<double> typed = _rules.parse(_field->text())) {
        _field->setText(_rules.format(_rules.aligned(*typed)));
      }
      break;
    // Reports without the "changed" test, so Enter can send the same value again.
    case NumericRules::Enter::kCommit:
      if (std::optional<double> typed = _rules.parse(_field->text())) {
        report(_rules.aligned(*typed));
      }
      break;
    case NumericRules::Enter::kNothing:
      break;
  }
  _field->moveFocus(true);
}

void NumericBox::keyStep(int direction) {
  double next = _value + direction * _rules.step;
  if (std::abs(direction) > 1) {
    next = _rules.clamped(next);  // a page step stops at the end of the range
  }
  // From 10 in a range ending at 10, a single step of 0.25 gives 10.25 and is dropped. A page of
  // ten steps from 9 gives 11.5, is clamped to 10 and reported; from 10 it stays at 10 and is not.
  if (_rules.inRange(next) && next != _value) {
    report(_rules.clamped(next));
  }
}

void NumericBox::wheelStep(int direction) {
  report(_rules.clamped(_value + direction * _rules.step));
}

void NumericBox::buttonStep(int direction) { keyStep(direction); }

void NumericBox::wheelEvent(QWheelEvent* event) {
  // Accepted before the checks, so a turn that steps nothing does not scroll the page around the
  // box either.
  event->accept();
  const int angle = event->angleDelta().y();
  if (!isEnabled() || angle == 0) {
    return;
  }
  // Scrolling towards the user (a negative angle in Qt's terms) is a positive scroll distance;
  // a rounded distance below 1 steps down, anything else steps up.
  const long distance = std::lround(-angle / 8.0);
  // An angle of 120 gives -15 and steps down, -120 gives 15 and steps up; the size of the turn
  // does not multiply the step.
  wheelStep(distance < 1 ? -1 : 1);
}

}  // namespace orlivo

namespace orlivo {

std::function<void(double)> NumericBox::integerCallback(std::function<void(int)> onChanged) {
  return [onChanged = std::move(onChanged)](double value) {
    if (onChanged) {
      // Rounding instead of cutting off keeps a value such as 99.9999 at 100.
      onChanged(static_cast<int>(std::llround(value)));
    }
  };
}

QLabel* NumericBox::makeUnitLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(theme::font(theme::kCaptionPx));
  // The colour through the palette, not a style sheet: pages show dozens of units, and a sheet
  // makes each of them costly to repaint.
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, theme::kText);
  label->setPalette(colours);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void NumericBox::placeCaptionUnder(const QString& caption, const QString& hint) {
  _field->setPlaceholderText(hint);
  _field->setFixedWidth(64);
  // Installs itself on the box, which can hold one layout, so a variant uses either this or
  // placeInRow.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(_field);
  layout->addWidget(makeUnitLabel(caption, this));
}

void NumericBox::placeInRow(const QString& unit, bool withStepButtons) {
  setLayout(makeRow(unit, withStepButtons));
}

// The labels and buttons already belong to the box, but the returned layout has no parent until
// the caller installs it.
QHBoxLayout* NumericBox::makeRow(const QString& unit, bool withStepButtons) {
  auto* layout = new QHBoxLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  _field->setFixedWidth(64);
  auto stepButton = [this](int direction) {
    return ClickButton::stepper(
        _field->name(), direction, [this, direction] { buttonStep(direction); }, this);
  };
  if (withStepButtons) {
    layout->addWidget(stepButton(-1));
  }
  layout->addWidget(_field);
  if (!unit.isEmpty()) {
    layout->addWidget(makeUnitLabel(unit, this));
    _field->setUnit(unit);
  }
  if (withStepButtons) {
    layout->addWidget(stepButton(1));
  }
  return layout;
}

}  // namespace orlivo
