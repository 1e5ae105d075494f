#pragma once

#include <QFont>
#include <QWidget>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// A bilingual line of text painted in the active language (strip captions, dialog titles).
class TextLabel : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  TextLabel(BiText text, QFont font, QColor colour, QWidget* parent = nullptr,
            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

  void setText(BiText text);
  QString text() const { return _text.text(); }

  // Wide enough for either language.
  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  QString accessibleText() const override { return text(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BiText _text;
  QColor _colour;
  Qt::Alignment _alignment;
};

}  // namespace orlivo
