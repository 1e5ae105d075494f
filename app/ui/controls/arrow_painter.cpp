#include "app/ui/controls/arrow_painter.h"

#include <QPolygonF>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

void ArrowPainter::paint(QPainter& painter, const QSizeF& size) {
  LookKey look('A');
  look << theme::kGrey;
  paintShared(painter, QRectF(QPointF(0, 0), size), look.bytes(),
              [](QPainter& target, const QRectF& shape) {
                target.setRenderHint(QPainter::Antialiasing);
                const qreal mid = shape.center().x();
                const qreal top = shape.top();
                target.setPen(QPen(theme::kGrey, 2.0));
                target.setBrush(theme::kGrey);
                target.drawPolygon(QPolygonF{QPointF(mid, top), QPointF(mid - 6, top + 10),
                                             QPointF(mid + 6, top + 10)});
                target.drawLine(QPointF(mid, top + 10), QPointF(mid, shape.bottom()));
              });
}

}  // namespace orlivo
