#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace orlivo {

// What one kind of numeric box accepts and how it turns typed text into a value: range, step,
// decimals, input filter, alignment and the "changed" test. The boxes share one editing cycle
// (NumericBox) and differ only in these rules.
struct NumericRules {
  // Characters the field keeps while typing.
  enum class Input {
    kDigits,          // every other character is dropped
    kDigitsAndPoint,  // digits and "." kept, everything else dropped
    kSignedPrefix,    // cut to the longest prefix matching ^-?[0-9.]*
  };
  // How a committed number is brought into range.
  enum class Align {
    kAsTyped,               // taken as typed
    kClamp,                 // clamped to [min, max]
    kRoundToStepThenClamp,  // nearest multiple of step (halves away from zero), then clamped
    kClampThenRoundToStep,  // clamped, then the nearest multiple of step
  };
  // When a commit reports the aligned value.
  enum class Changed {
    kAlways,
    kHundredths,  // new and old differ once multiplied by 100 and truncated
    kTenths,      // ... by 10
    kWhole,       // as integers
  };
  // What Enter does before moving the focus to the next field.
  enum class Enter {
    kReformat,  // shows the aligned value without reporting it
    kNothing,
    kCommit,  // reports like a commit
  };

  double min = 0;
  double max = 0;
  double step = 1;
  int decimals = 0;
  Input input = Input::kDigits;
  Align align = Align::kClamp;
  Changed changed = Changed::kAlways;
  Enter enter = Enter::kReformat;
  // The value is an integer (parsed as 64-bit; larger numbers are not committed).
  bool integer = false;
  // Refuses a filtered edit (for example a number above 100); none refuses nothing.
  std::function<bool(const QString&)> refuses{};

  // The edit after the input filter, or none when it is refused.
  std::optional<QString> filter(const QString& edited) const;
  // The typed number (empty text reads as 0); none when the text is not a number.
  std::optional<double> parse(const QString& text) const;
  double aligned(double value) const;
  bool changedBetween(double oldValue, double newValue) const;
  bool inRange(double value) const { return value >= min - 1e-9 && value <= max + 1e-9; }
  double clamped(double value) const;
  // The value with `decimals` decimals, halves rounded away from zero ("-0.00" shows as "0.00").
  QString format(double value) const;

  static QString formatFixed(double value, int decimals);
};

}  // namespace orlivo
