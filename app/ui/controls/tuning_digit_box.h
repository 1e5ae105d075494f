#pragma once

#include <QLineEdit>
#include <functional>

#include "app/ui/controls/numeric_box.h"

namespace orlivo {

// The four TuningDigitBox variants, one per use.

// Percent box of the routing and mixing cards: whole percent 0..100, digits only (an edit above
// 100 is refused), minus/plus buttons, "%" after the field. Enter and focus loss always report the
// typed integer.
class PercentDigitBox : public NumericBox {
  Q_OBJECT

 public:
  PercentDigitBox(int value, bool enabled, std::function<void(int)> onChanged, BiText name,
                  QWidget* parent = nullptr);

  static NumericRules rules();
};

// Delay box of the delay page: milliseconds 0..20 in steps of 0.02 with 2 decimals, "ms", and a
// read-only field with the distance (ms x 34) in "cm". Typing reports the absolute value on focus
// loss (clamped, then the nearest 0.02); keys, wheel and minus/plus report signed steps of 0.02 to
// the step callback, without range limits (the page applies them), after committing a typed value
// so the step starts from it.
class DelayDigitBox : public NumericBox {
  Q_OBJECT

 public:
  static constexpr double kStepMs = 0.02;
  static constexpr double kCentimetresPerMs = 34.0;

  DelayDigitBox(double valueMs, std::function<void(double)> onSet,
                std::function<void(double)> onStep, BiText name, QWidget* parent = nullptr);

  // Shows a new delay in both fields.
  void setValue(double valueMs) override;
  QString distanceText() const { return _distance->text(); }
  QLineEdit* distanceField() const { return _distance; }

  static NumericRules rules();

 protected:
  void keyStep(int direction) override { step(direction); }
  void wheelStep(int direction) override { step(direction); }
  void buttonStep(int direction) override { step(direction); }

 private:
  void step(int direction);

  std::function<void(double)> _onStep;
  QLineEdit* _distance;
};

// Level box of the equalizer page, and the whole-number box of the input/output page: a value in
// [min, max] with its own step, decimals and unit; signed input; focus loss reports only a change.
class LevelDigitBox : public NumericBox {
  Q_OBJECT

 public:
  LevelDigitBox(double value, double min, double max, double step, int decimals,
                const QString& unit, std::function<void(double)> onChanged, BiText name,
                QWidget* parent = nullptr);

  // Levels align to the nearest step; rules for a given range.
  static NumericRules rules(double min, double max, double step, int decimals);
};

// Whole-number box (master volume -30..5 dB, noise gate level -90..-50 dB, time 1..20 s): step 1,
// no decimals, rounds to the nearest whole number before clamping.
class WholeNumberDigitBox : public LevelDigitBox {
  Q_OBJECT

 public:
  WholeNumberDigitBox(double value, double min, double max, const QString& unit,
                      std::function<void(double)> onChanged, BiText name,
                      QWidget* parent = nullptr);
};

}  // namespace orlivo
