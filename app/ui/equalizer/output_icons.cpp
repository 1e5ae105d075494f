/*
 * Draws the mute and solo symbols as vector shapes, so they stay sharp at different sizes. The
 * helpers work in grid units only; draw maps the grid onto the caller's box and picks the helper.
 */
#include "app/ui/equalizer/output_icons.h"

#include <QPainterPath>
#include <algorithm>

namespace orlivo::output_icons {

namespace {

// The symbols are designed on a 24 x 24 grid.
constexpr qreal kGrid = 24.0;
// Stroke width in grid units, scaled with the symbol: a box of 20 pixels gives 2 * 20 / 24, about
// 1.7 pixels.
constexpr qreal kStroke = 2.0;

QPainterPath speaker() {
  QPainterPath path;
  path.moveTo(3, 9);
  path.lineTo(7, 9);
  path.lineTo(12, 4);
  path.lineTo(12, 20);
  path.lineTo(7, 15);
  path.lineTo(3, 15);
  path.closeSubpath();
  return path;
}

QPainterPath note() {
  QPainterPath path;
  path.addEllipse(QPointF(9, 17), 3.5, 3);
  path.addRect(QRectF(11, 4, 2, 13));
  // The flag.
  QPainterPath flag;
  // The flag starts at x = 13, the right edge of the stem (11 + 2), so the two join without a gap.
  flag.moveTo(13, 4);
  flag.lineTo(19, 6);
  flag.lineTo(19, 9);
  flag.lineTo(13, 7.5);
  flag.closeSubpath();
  return path.united(flag);
}

void drawVolume(QPainter& painter, bool muted, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(speaker());
  QPen pen(colour, kStroke, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (muted) {
    painter.drawLine(QLineF(15, 9, 21, 15));
    painter.drawLine(QLineF(21, 9, 15, 15));
    return;
  }
  // Two waves, arcs centred on the speaker's mouth (angles in 1/16 degree).
  constexpr int kSpan = 100 * 16;
  // Qt measures from three o'clock, so -50 to +50 degrees opens to the right.
  constexpr int kStart = -50 * 16;
  painter.drawArc(QRectF(8, 8, 8, 8), kStart, kSpan);
  painter.drawArc(QRectF(5, 4, 16, 16), kStart, kSpan);
}

void drawNote(QPainter& painter, bool struck, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(note());
  if (struck) {
    painter.setPen(QPen(colour, kStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(3, 3, 21, 21));
  }
}

}  // namespace

void draw(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& colour) {
  // The shorter side sets the size and the symbol is centred: a 40 x 20 box gives a side of 20,
  // starting 10 from the left.
  const qreal side = std::min(box.width(), box.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Moving comes before scaling, so the offset is in the caller's units and not in grid units.
  painter.translate(box.center() - QPointF(side / 2, side / 2));
  painter.scale(side / kGrid, side / kGrid);
  switch (symbol) {
    case Symbol::kVolumeUp:
      drawVolume(painter, false, colour);
      break;
    case Symbol::kVolumeOff:
      drawVolume(painter, true, colour);
      break;
    case Symbol::kMusicNote:
      drawNote(painter, false, colour);
      break;
    case Symbol::kMusicOff:
      drawNote(painter, true, colour);
      break;
  }
  painter.restore();
}

}  // namespace orlivo::output_icons
