/*
 * Paints a routing card's rounded background and its name, shrinking the name's font to the width
 * and reusing the fitted font between repaints.
 */
#include "app/ui/input_output/card_painting.h"

#include <QFontMetricsF>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo::card {

void paintBackground(QPainter& painter, const QRectF& area, const QColor& fill) {
  paintRoundedBox(painter, area, {fill, Qt::transparent, 0, theme::kCardRadius});
}

void FittedText::paint(QPainter& painter, const QRectF& area, const QString& text, int pixelSize,
                       const QColor& colour) {
  // The colour is not compared, as it has no effect on the fit.
  if (text != _text || area.width() != _width || pixelSize != _pixelSize) {
    constexpr int kSmallestPx = 6;
    QFont font = theme::font(pixelSize);
    // Sizes are tried from `pixelSize` down to 7; text still too wide at 7 is painted at 7.
    for (int size = pixelSize; size > kSmallestPx; --size) {
      font.setPixelSize(size);
      if (QFontMetricsF(font).horizontalAdvance(text) <= area.width()) {
        break;
      }
    }
    _text = text;
    _width = area.width();
    _pixelSize = pixelSize;
    _font = font;
  }
  painter.save();
  painter.setPen(colour);
  _prepared.paint(painter, area, Qt::AlignCenter, text, _font);
  painter.restore();
}

}  // namespace orlivo::card
