#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "app/ui/bilingual.h"
#include "app/ui/controls/numeric_field.h"
#include "app/ui/controls/numeric_rules.h"

namespace orlivo {

// The editing cycle shared by every numeric box. The box keeps no value of its own: it shows the
// value it was last given (setValue, what a page does on every model notification) and reports
// the user's wish through its change callback.
//  - typing passes the rules' input filter; a refused edit leaves the previous text;
//  - focus loss commits: the text is read (empty = 0), aligned, shown with the box's decimals and
//    reported when the rules' "changed" test passes; a text that is not a number reports nothing
//    and gives way to the value the box was given, so a field the user left never shows a number
//    the processor does not have;
//  - Enter reformats (or commits, or nothing, by the rules) and moves to the next field;
//  - Up/Down step by one step and report when the result is in range; Left/Right move the focus;
//  - the wheel steps (towards the user: up) and reports the clamped result even when unchanged;
//  - a disabled box cannot be focused or edited, and wheel and buttons do nothing.
class NumericBox : public QWidget {
  Q_OBJECT

 public:
  // The value the box shows, as the page gives it; resets the text and selects all of it.
  virtual void setValue(double value);
  // The value after a model notification. A box that shows it already is left alone, so an edit in
  // progress survives notifications about other values; any other text gives way to the value.
  void showValue(double value);
  double value() const { return _value; }
  // Enabled flag of the boxes that have one.
  void setBoxEnabled(bool enabled);

  NumericField* field() const { return _field; }
  const NumericRules& rules() const { return _rules; }
  QString text() const { return _field->text(); }

 protected:
  NumericBox(NumericRules rules, double value, std::function<void(double)> onChanged,
             BiText accessibleName, QWidget* parent);

  // Steps up (positive) or down from the keyboard; reports when the result is in range. A page
  // of steps stops at the end of the range.
  virtual void keyStep(int direction);
  // One step from the wheel; reports the clamped result.
  virtual void wheelStep(int direction);
  // One step from the minus/plus buttons of the boxes that have them.
  virtual void buttonStep(int direction);

  void report(double value);
  // Commits text the user typed and has not committed yet, so a step starts from what was typed.
  void commitPendingText();
  void wheelEvent(QWheelEvent* event) override;

  // Layouts shared by the variants: the field with a caption under it (the band boxes), or a row
  // of the field with a unit after it and optional minus/plus buttons (the tuning boxes).
  void placeCaptionUnder(const QString& caption, const QString& hint);
  void placeInRow(const QString& unit, bool withStepButtons);
  // The row of placeInRow, not yet installed, for variants that add more.
  QHBoxLayout* makeRow(const QString& unit, bool withStepButtons);
  // A change callback taking an integer, as the box's double-valued callback.
  static std::function<void(double)> integerCallback(std::function<void(int)> onChanged);
  // A small unit or caption label.
  static QLabel* makeUnitLabel(const QString& text, QWidget* parent);

 private:
  void commit();
  // What assistive technology reads and sets: the shown number in the box's range.
  std::optional<AccessibleNumber> shownNumber() const;
  void commitNumber(double value);
  void enter();

  NumericRules _rules;
  double _value;
  std::function<void(double)> _onChanged;
  NumericField* _field;
};

}  // namespace orlivo
