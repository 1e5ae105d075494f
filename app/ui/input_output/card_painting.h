#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "app/ui/prepared_text.h"

namespace orlivo::card {

// The rounded background of a routing card.
void paintBackground(QPainter& painter, const QRectF& area, const QColor& fill);

// A card's name: centred in its area at a pixel size, made smaller until it fits the width. The
// fitted size and the layout are kept until the name, the width or the size change.
class FittedText {
 public:
  void paint(QPainter& painter, const QRectF& area, const QString& text, int pixelSize,
             const QColor& colour);

 private:
  QString _text;
  qreal _width = -1;
  int _pixelSize = 0;
  QFont _font;
  PreparedText _prepared;
};

}  // namespace orlivo::card
