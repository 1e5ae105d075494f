#include "app/ui/controls/arrow_painter.h"

#include <QPolygonF>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

void ArrowPainter::paint(QPainter& painter, const QSizeF& size) {
  // The arrow's own column (the head's half width, the pen and the anti-aliasing), not the whole
  // button: copying a wide and mostly empty pixmap costs as much as drawing the arrow.
  constexpr qreal kHalfWidth = 8;
  LookKey look('A');
  look << theme::kGrey;
  QRectF column(size.width() / 2.0 - kHalfWidth, 0, 2 * kHalfWidth, size.height());
  paintShared(painter, column, look.bytes(), [](QPainter& target, const QRectF& shape) {
    target.setRenderHint(QPainter::Antialiasing);
    const qreal mid = shape.center().x();
    const qreal top = shape.top();
    target.setPen(QPen(theme::kGrey, 2.0));
    target.setBrush(theme::kGrey);
    target.drawPolygon(
        QPolygonF{QPointF(mid, top), QPointF(mid - 6, top + 10), QPointF(mid + 6, top + 10)});
    target.drawLine(QPointF(mid, top + 10), QPointF(mid, shape.bottom()));
  });
}

}  // namespace orlivo
