#include "app/ui/controls/arrow_painter.h"

#include <QPolygonF>

#include "app/ui/theme.h"

namespace orlivo {

void ArrowPainter::paint(QPainter& painter, const QSizeF& size) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal mid = size.width() / 2.0;
  painter.setPen(QPen(theme::kGrey, 2.0));
  painter.setBrush(theme::kGrey);
  painter.drawPolygon(QPolygonF{QPointF(mid, 0), QPointF(mid - 6, 10), QPointF(mid + 6, 10)});
  painter.drawLine(QPointF(mid, 10), QPointF(mid, size.height()));
  painter.restore();
}

}  // namespace orlivo
