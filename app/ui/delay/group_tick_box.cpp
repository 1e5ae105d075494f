/*
 * Draws a square check box and turns a click into a request: the handler receives the flag the
 * user wants, and the box keeps its old look until its owner calls setChecked.
 */
#include "app/ui/delay/group_tick_box.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/theme.h"

namespace orlivo {

GroupTickBox::GroupTickBox(std::function<void(bool)> onChanged, BiText name, QWidget* parent)
    : QAbstractButton(parent), _onChanged(std::move(onChanged)), _name(std::move(name)) {
  setCheckable(true);
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(kSide, kSide);
  // nextCheckState is empty, so a click leaves isChecked at its old value and the negation is the
  // wanted flag: an unticked box reports true. An empty handler is skipped.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (std::function<void(bool)> onChanged = _onChanged) {
      onChanged(!isChecked());
    }
  });
}

void GroupTickBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel of inset keeps the 1 pixel outline inside the widget: 18 pixels become 0.5 to
  // 17.5.
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(isChecked() ? theme::kAccent : theme::kButtonBorder, 1));
  painter.setBrush(isChecked() ? theme::kAccent : theme::kFieldFill);
  painter.drawRoundedRect(box, theme::kFieldRadius, theme::kFieldRadius);
  if (!isChecked()) {
    return;
  }
  QPainterPath tick;
  tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
  tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
  tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
  painter.setPen(QPen(theme::kText, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tick);
}

}  // namespace orlivo
