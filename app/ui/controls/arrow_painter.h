#pragma once

#include <QPainter>
#include <QSizeF>

namespace orlivo {

// Paints the upward routing arrow across an area of width w and height h, in grey, anti-aliased,
// line width 2: a filled triangle with its tip at (w/2, 0) and its base at y = 10, 12 wide, and a
// vertical line from (w/2, 10) down to (w/2, h).
class ArrowPainter {
 public:
  static void paint(QPainter& painter, const QSizeF& size);
};

}  // namespace orlivo
