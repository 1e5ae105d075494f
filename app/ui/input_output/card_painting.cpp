#include "app/ui/input_output/card_painting.h"

#include <QFontMetricsF>

#include "app/ui/theme.h"

namespace orlivo::card {

void paintBackground(QPainter& painter, const QRectF& area, const QColor& fill) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(area, theme::kCardRadius, theme::kCardRadius);
  painter.restore();
}

void paintFittedText(QPainter& painter, const QRectF& area, const QString& text, int pixelSize,
                     const QColor& colour) {
  constexpr int kSmallestPx = 6;
  QFont font = theme::font(pixelSize);
  for (int size = pixelSize; size > kSmallestPx; --size) {
    font.setPixelSize(size);
    if (QFontMetricsF(font).horizontalAdvance(text) <= area.width()) {
      break;
    }
  }
  painter.save();
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(area, Qt::AlignCenter, text);
  painter.restore();
}

}  // namespace orlivo::card
