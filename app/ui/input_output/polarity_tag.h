#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"
#include "app/ui/input_output/card_painting.h"

namespace orlivo {

// The black tag under a source card's name: "180°" when the input is inverted, "0°" otherwise.
// On an active card the text is red when inverted and white when normal, and a tap reports the
// opposite polarity; on an inactive card the text is grey and taps do nothing. A fixed tag (the
// mix view's input row) always reads "0°" and never reacts.
class PolarityTag : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  // `name` says whose polarity it is ("1L polarity").
  PolarityTag(std::function<void(bool)> onToggled, BiText name, QWidget* parent = nullptr);

  // A rebuild from the model: the polarity and whether the card is active.
  void display(bool inverted, bool active);
  void setName(BiText name) { _name = std::move(name); }
  bool inverted() const { return _inverted; }
  bool active() const { return _active; }
  // The text shown, in the active language.
  QString text() const;
  QColor textColor() const;

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override { return _name.text(); }
  QString accessibleValue() const override { return text(); }
  std::optional<bool> accessibleChecked() const override { return _inverted; }
  void accessiblePress() override { click(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(bool)> _onToggled;
  BiText _name;
  card::FittedText _nameText;
  bool _inverted = false;
  bool _active = false;
};

}  // namespace orlivo
