/*
 * Draws a cross from two diagonal strokes and forwards clicks to a callback, which may be empty.
 * The drawing goes through paintShared with a key describing its look.
 */
#include "app/ui/input_output/remove_cross.h"

#include <QPainter>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

RemoveCross::RemoveCross(std::function<void()> onPressed, BiText name, QWidget* parent)
    : QAbstractButton(parent), _name(std::move(name)) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
    if (onPressed) {
      onPressed();
    }
  });
}

QSize RemoveCross::sizeHint() const { return {theme::kRemoveCrossSize, theme::kRemoveCrossSize}; }

void RemoveCross::paintEvent(QPaintEvent* /*event*/) {
  constexpr qreal kInset = 3.5;
  constexpr qreal kWidth = 1.6;
  QPainter painter(this);
  QColor colour = theme::kRemoveCross;
  if (!isEnabled()) {
    colour.setAlpha(70);
  }
  LookKey look('X');
  // The key holds the values that the drawing below uses, so any further value that alters the
  // look belongs here too. The fainter alpha is already part of the colour, which is why it is set
  // first.
  look << colour << kWidth << kInset;
  paintShared(painter, QRectF(rect()), look.bytes(), [&](QPainter& target, const QRectF& shape) {
    target.setRenderHint(QPainter::Antialiasing);
    target.setPen(QPen(colour, kWidth, Qt::SolidLine, Qt::RoundCap));
    // The inset also leaves room for the round caps, which reach 1.6 / 2 = 0.8 px past the ends of
    // each line.
    QRectF area = shape.adjusted(kInset, kInset, -kInset, -kInset);
    target.drawLine(area.topLeft(), area.bottomRight());
    target.drawLine(area.topRight(), area.bottomLeft());
  });
}

}  // namespace orlivo
