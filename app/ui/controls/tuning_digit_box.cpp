/*
 * Configures the shared NumericBox for percentages, delays, levels and whole numbers. Each class
 * supplies a set of rules for range, step, accepted typing and reporting, and the base box does
 * the editing. The delay box goes further: it lays out a second, read-only field for the distance
 * and sends steps to a callback of their own instead of working out a new value itself.
 */
#include "app/ui/controls/tuning_digit_box.h"

#include <QBoxLayout>

#include "app/ui/theme.h"

namespace orlivo {

// The refusal test sees the text as it would be after the edit: 100 passes and 101 is refused.
// Empty text passes, so the field can be cleared before typing a new number.
NumericRules PercentDigitBox::rules() {
  return NumericRules{
      .min = 0,
      .max = 100,
      .step = 1,
      .input = NumericRules::Input::kDigits,
      .align = NumericRules::Align::kAsTyped,
      .changed = NumericRules::Changed::kAlways,
      .enter = NumericRules::Enter::kCommit,
      .integer = true,
      .refuses = [](const QString& text) { return !text.isEmpty() && text.toLongLong() > 100; }};
}

PercentDigitBox::PercentDigitBox(int value, bool enabled, std::function<void(int)> onChanged,
                                 BiText name, QWidget* parent)
    : NumericBox(rules(), value, integerCallback(std::move(onChanged)), std::move(name), parent) {
  placeInRow("%", true);
  setBoxEnabled(enabled);
}

NumericRules DelayDigitBox::rules() {
  return NumericRules{.min = 0,
                      .max = 20,
                      .step = kStepMs,
                      .decimals = 2,
                      .input = NumericRules::Input::kDigitsAndPoint,
                      .align = NumericRules::Align::kClampThenRoundToStep,
                      .changed = NumericRules::Changed::kAlways,
                      .enter = NumericRules::Enter::kNothing,
                      .refuses = [](const QString& text) {
                        if (text.size() >= 5) {
                          return true;
                        }
                        bool ok = false;
                        double value = text.toDouble(&ok);
                        return ok && (value < 0 || value > 20);
                      }};
}

// The base class is built before _distance exists, so the distance field cannot be filled from
// there. The setValue() call at the end does it, once both fields are in place.
DelayDigitBox::DelayDigitBox(double valueMs, std::function<void(double)> onSet,
                             std::function<void(double)> onStep, BiText name, QWidget* parent)
    : NumericBox(rules(), valueMs, std::move(onSet), std::move(name), parent),
      _onStep(std::move(onStep)),
      _distance(new QLineEdit(this)) {
  _distance->setReadOnly(true);
  _distance->setFocusPolicy(Qt::NoFocus);
  _distance->setAlignment(Qt::AlignCenter);
  _distance->setFixedWidth(64);
  _distance->setFont(theme::font(theme::kFieldPx));
  _distance->setStyleSheet(theme::readOnlyFieldStyle());
  auto* distanceRow = new QHBoxLayout();
  distanceRow->setSpacing(4);
  distanceRow->addStretch(1);
  distanceRow->addWidget(_distance);
  distanceRow->addWidget(makeUnitLabel("cm", this));
  distanceRow->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addLayout(makeRow("ms", true));
  column->addLayout(distanceRow);
  setValue(valueMs);
}

// Both fields change together: 3.34 ms gives 3.34 * 34 = 113.56 cm. The method needs _distance to
// be created already.
void DelayDigitBox::setValue(double valueMs) {
  NumericBox::setValue(valueMs);
  _distance->setText(NumericRules::formatFixed(valueMs * kCentimetresPerMs, 2));
}

void DelayDigitBox::step(int direction) {
  // Typed text is committed first, so its value reaches the set callback before the step callback
  // runs. In the opposite order the step would start from the old value.
  commitPendingText();
  if (std::function<void(double)> onStep = _onStep) {
    // Direction -1 reports -0.02: a signed difference, not the new delay.
    onStep(direction * kStepMs);
  }
}

NumericRules LevelDigitBox::rules(double min, double max, double step, int decimals) {
  return NumericRules{.min = min,
                      .max = max,
                      .step = step,
                      .decimals = decimals,
                      .input = NumericRules::Input::kSignedPrefix,
                      .align = NumericRules::Align::kRoundToStepThenClamp,
                      .changed = NumericRules::Changed::kHundredths,
                      .enter = NumericRules::Enter::kReformat};
}

LevelDigitBox::LevelDigitBox(double value, double min, double max, double step, int decimals,
                             const QString& unit, std::function<void(double)> onChanged,
                             BiText name, QWidget* parent)
    : NumericBox(rules(min, max, step, decimals), value, std::move(onChanged), std::move(name),
                 parent) {
  placeInRow(unit, false);
}

WholeNumberDigitBox::WholeNumberDigitBox(double value, double min, double max, const QString& unit,
                                         std::function<void(double)> onChanged, BiText name,
                                         QWidget* parent)
    : LevelDigitBox(value, min, max, 1, 0, unit, std::move(onChanged), std::move(name), parent) {}

}  // namespace orlivo
