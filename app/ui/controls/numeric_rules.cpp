/*
 * Turns what a user types into a number and back into text, following one rule set. An edit first
 * passes filter(), which may still leave text that is not a number, such as a lone "-". parse()
 * then settles whether it is one, aligned() brings it into range, changedBetween() compares old
 * with new, and format() writes the result.
 */
#include "app/ui/controls/numeric_rules.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "app/model/decimal_rounding.h"

namespace orlivo {

namespace {

// Keeps the order of the surviving characters and does not count points, so "1.2.3" passes whole
// and is turned down only by parse().
QString keepOnly(const QString& text, bool points) {
  QString out;
  for (QChar c : text) {
    if ((c >= '0' && c <= '9') || (points && c == '.')) {
      out.append(c);
    }
  }
  return out;
}

// Each part of the pattern is optional, so it matches any text: "-12a5" gives "-12" and "abc"
// gives an empty string.
QString signedPrefix(const QString& text) {
  static const QRegularExpression prefix("^-?[0-9.]*");
  return prefix.match(text).captured(0);
}

}  // namespace

std::optional<QString> NumericRules::filter(const QString& edited) const {
  QString text;
  switch (input) {
    case Input::kDigits:
      text = keepOnly(edited, false);
      break;
    case Input::kDigitsAndPoint:
      text = keepOnly(edited, true);
      break;
    case Input::kSignedPrefix:
      text = signedPrefix(edited);
      break;
  }
  // The predicate sees the filtered text, not the raw edit, so dropped characters cannot cause a
  // refusal.
  if (refuses && refuses(text)) {
    return std::nullopt;
  }
  return text;
}

std::optional<double> NumericRules::parse(const QString& text) const {
  if (text.isEmpty()) {
    return 0.0;
  }
  bool ok = false;
  if (integer) {
    qlonglong number = text.toLongLong(&ok);
    return ok ? std::optional<double>(static_cast<double>(number)) : std::nullopt;
  }
  static const QRegularExpression number("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$");
  if (!number.match(text).hasMatch()) {
    return std::nullopt;
  }
  double value = text.toDouble(&ok);
  return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

double NumericRules::clamped(double value) const { return std::clamp(value, min, max); }

double NumericRules::aligned(double value) const {
  auto toStep = [this](double v) {
    return static_cast<double>(std::llround(snapToMillionths(v / step))) * step;
  };
  switch (align) {
    case Align::kAsTyped:
      return value;
    case Align::kClamp:
      return clamped(value);
    case Align::kRoundToStepThenClamp:
      return clamped(toStep(value));
    // Rounding comes last here, so the result is a multiple of step even when a limit is not.
    case Align::kClampThenRoundToStep:
      return toStep(clamped(value));
  }
  return value;
}

bool NumericRules::changedBetween(double oldValue, double newValue) const {
  // Truncation compares whole units: in tenths, 1.25 and 1.29 both become 12 and count as equal,
  // while 1.3 becomes 13.
  auto scaled = [](double v, double factor) { return std::trunc(snapToMillionths(v * factor)); };
  switch (changed) {
    case Changed::kAlways:
      return true;
    case Changed::kHundredths:
      return scaled(oldValue, 100) != scaled(newValue, 100);
    case Changed::kTenths:
      return scaled(oldValue, 10) != scaled(newValue, 10);
    case Changed::kWhole:
      return std::llround(oldValue) != std::llround(newValue);
  }
  return true;
}

QString NumericRules::format(double value) const { return formatFixed(value, decimals); }

// Works on a scaled integer: 1.25 with one decimal becomes 13, then "1" and "3". The sign comes
// from the rounded integer, so a value that rounds to zero gets no minus.
QString NumericRules::formatFixed(double value, int decimals) {
  const long long unit = static_cast<long long>(std::pow(10, decimals));
  long long scaled = std::llround(snapToMillionths(value * static_cast<double>(unit)));
  QString sign = scaled < 0 ? "-" : "";
  unsigned long long magnitude = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
  QString text = sign + QString::number(magnitude / unit);
  if (decimals > 0) {
    // The padding keeps leading zeros of the fraction: 305 at two decimals gives "3.05", not
    // "3.5".
    text += "." + QString::number(magnitude % unit).rightJustified(decimals, '0');
  }
  return text;
}

}  // namespace orlivo
