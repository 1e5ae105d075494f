/*
 * Draws the ticks and numbers of a 0..100 scale from the area's size alone, leaving the painter's
 * state as it found it.
 */
#include "app/ui/controls/scale_painter.h"

#include "app/ui/theme.h"

namespace orlivo {

// With width 424, tick 50 lies at 12 + 400 / 100 * 50 = 212, the middle.
qreal ScalePainter::tickX(qreal width, int i) { return kInset + (width - 2 * kInset) / 100 * i; }

void ScalePainter::paint(QPainter& painter, const QSizeF& size) {
  painter.save();
  const qreal mid = size.height() / 2;
  painter.setPen(QPen(theme::kText, 0));
  for (int i = 0; i <= 100; ++i) {
    const qreal x = tickX(size.width(), i);
    const qreal top = i % 10 == 0 ? mid - 18 : mid - 15;
    painter.drawLine(QPointF(x, mid - 10), QPointF(x, top));
  }
  painter.setFont(theme::font(theme::kScaleLabelPx));
  for (int k = 0; k <= 10; ++k) {
    const qreal x = kInset + (size.width() - 2 * kInset) / 10 * k;
    QRectF box(x - 20, mid - 23 - 8, 40, 16);
    painter.drawText(box, Qt::AlignCenter, QString::number(k * 10));
  }
  painter.restore();
}

}  // namespace orlivo
