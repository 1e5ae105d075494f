#pragma once

#include <QFont>
#include <QWidget>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"
#include "app/ui/prepared_text.h"

namespace orlivo {

// A bilingual line of text painted in the active language (strip captions, dialog titles).
class TextLabel : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  TextLabel(BiText text, const QFont& font, QColor colour, QWidget* parent = nullptr,
            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

  void setText(BiText text);
  QString text() const { return _text.text(); }
  // A wrapping label breaks its text into lines within its width and grows in height to hold
  // them (dialog titles and questions), instead of being cut.
  void setWordWrap(bool wrap);
  // The flags the text is drawn with.
  int drawFlags() const;

  // Wide enough for either language on one line.
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return _wrap; }
  int heightForWidth(int width) const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  QString accessibleText() const override { return text(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BiText _text;
  PreparedText _prepared;
  QColor _colour;
  Qt::Alignment _alignment;
  bool _wrap = false;
};

}  // namespace orlivo
