/*
 * Paints a round close button by hand and gives it a name for accessibility in the active
 * language; clicking is left to QAbstractButton.
 */
#include "app/ui/close_button.h"

#include <QPainter>

#include "app/ui/bilingual.h"
#include "app/ui/theme.h"

namespace orlivo {

CloseButton::CloseButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName("Close");
  // A click leaves the keyboard focus on the control that had it.
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(20, 20);
  setCursor(Qt::PointingHandCursor);
}

QString CloseButton::accessibleText() const { return tr2("Close", "关闭"); }

void CloseButton::paintEvent(QPaintEvent* /*event*/) {
  // An 18-point symbol centred in the 20-point square.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor colour = isDown() ? theme::kGrey.lighter(130) : theme::kGrey;
  QRectF circle(1, 1, 18, 18);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(circle);
  painter.setPen(QPen(theme::kTopBar, 2.0, Qt::SolidLine, Qt::RoundCap));
  // The centre is (10, 10), so with d = 4 both strokes of the cross run from 6 to 14, well inside
  // the circle's 1 to 19.
  const QPointF c = circle.center();
  const qreal d = 4.0;
  painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
  painter.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

}  // namespace orlivo
