#include "app/ui/input_output/remove_cross.h"

#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

RemoveCross::RemoveCross(std::function<void()> onPressed, BiText name, QWidget* parent)
    : QAbstractButton(parent), _name(std::move(name)) {
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::NoFocus);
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
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor colour = theme::kGrey;
  if (!isEnabled()) {
    colour.setAlpha(70);
  }
  painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
  QRectF area = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
  painter.drawLine(area.topLeft(), area.bottomRight());
  painter.drawLine(area.topRight(), area.bottomLeft());
}

}  // namespace orlivo
