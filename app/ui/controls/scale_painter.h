#pragma once

#include <QPainter>
#include <QSizeF>

namespace orlivo {

// Paints the tick scale behind a 0..100 slider across an area of width W and height H, in white
// hairlines: 101 ticks at x = 12 + (W - 24) / 100 * i, from y = H/2 - 10 up to H/2 - 18 for every
// tenth tick and H/2 - 15 otherwise, and the labels "0" ... "100" (size 8) centred on the tenth
// ticks at y = H/2 - 23.
class ScalePainter {
 public:
  static constexpr qreal kInset = 12.0;

  static void paint(QPainter& painter, const QSizeF& size);
  // The x of tick i (0..100).
  static qreal tickX(qreal width, int i);
};

}  // namespace orlivo
