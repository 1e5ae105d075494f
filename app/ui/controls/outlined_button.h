#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QMargins>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"
#include "app/ui/prepared_text.h"

namespace orlivo {

// The look shared by the rectangular text buttons: an outlined rounded rectangle with a fill and
// a centred label, both chosen by the subclass from the values its caller gave it. The label is
// picked in the active language each time it is painted.
class OutlinedButton : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  void setLabel(BiText text);
  const BiText& label() const { return _label; }
  // The label in the active language, as painted.
  QString labelText() const { return _label.text(); }

  // The colours the button paints with in its current state.
  virtual QColor fillColor() const = 0;
  virtual QColor textColor() const = 0;

  // Wide enough for the label in either language, so a language switch never moves the layout.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  void setPadding(const QMargins& padding);
  void setLabelFont(const QFont& font);
  const QFont& labelFont() const { return _font; }
  // Where the label is drawn: the button less its padding.
  QRect labelRect() const { return rect().marginsRemoved(_padding); }

  // What assistive technology announces when the visible label is only a symbol ("+").
  void setAccessibleName(BiText name) { _accessibleName = std::move(name); }

  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override {
    return _accessibleName.isEmpty() ? labelText() : _accessibleName.text();
  }
  void accessiblePress() override { click(); }

 protected:
  OutlinedButton(BiText label, QWidget* parent);
  void paintEvent(QPaintEvent* event) override;

 private:
  BiText _label;
  BiText _accessibleName;
  QFont _font;
  QMargins _padding{16, 10, 16, 10};
  PreparedText _labelText;
};

}  // namespace orlivo
