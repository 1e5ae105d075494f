#pragma once

#include <QFont>
#include <QPainter>
#include <QTextLayout>

namespace orlivo {

// One line of text laid out once and drawn as often as it is painted. Laying text out (shaping
// it) costs more than drawing its glyphs, and a label's text and font seldom change between two
// paints, while a page repaints every label whenever a dialog opens over it.
class PreparedText {
 public:
  // Draws as painter.drawText(area, flags, text) would with `font`, to the pixel, in the
  // painter's pen. The layout is redone only when the text or the font changed. Text that drawText
  // would break, justify or mark up, or lay out right to left, is handed to drawText itself.
  void paint(QPainter& painter, const QRectF& area, int flags, const QString& text,
             const QFont& font);

 private:
  void prepare(const QString& text, const QFont& font, Qt::LayoutDirection direction);

  QTextLayout _layout;
  QString _text;
  QFont _font;
  Qt::LayoutDirection _direction = Qt::LayoutDirectionAuto;
  qreal _advance = 0;
  qreal _height = 0;
};

}  // namespace orlivo
