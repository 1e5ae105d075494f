/*
 * Draws a round two-state button and turns a click into a request. A click hands the opposite of
 * the current flag to the callback and leaves the flag alone, so colour and caption follow once
 * the caller sets it. Painting and hit testing share one circle, which keeps the clickable area
 * equal to the disc.
 */
#include "app/ui/controls/rounded_check_button.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ui/bilingual.h"
#include "app/ui/theme.h"

namespace orlivo {

RoundedCheckButton::RoundedCheckButton(bool checked, std::function<void(bool)> onChanged,
                                       QWidget* parent)
    : QAbstractButton(parent), _onChanged(std::move(onChanged)) {
  setCheckable(true);
  setChecked(checked);
  setFocusPolicy(Qt::TabFocus);
  setMinimumSize(kDiameter, kDiameter);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // isChecked() still holds the old flag here because nextCheckState() is empty. The local copy
    // keeps the callable alive while it runs, and an empty callback is skipped.
    if (std::function<void(bool)> onChanged = _onChanged) {
      onChanged(!isChecked());
    }
  });
}

QString RoundedCheckButton::stateText() const {
  return isChecked() ? tr2("ON", "开") : tr2("OFF", "关");
}

QColor RoundedCheckButton::fillColor() const { return isChecked() ? theme::kOn : theme::kGrey; }

QRectF RoundedCheckButton::circle() const {
  QRectF box(0, 0, kDiameter, kDiameter);
  box.moveCenter(QRectF(rect()).center());
  return box;
}

// The corners of the square around the disc do not count as hits.
bool RoundedCheckButton::hitButton(const QPoint& pos) const {
  QPainterPath path;
  path.addEllipse(circle());
  return path.contains(pos);
}

void RoundedCheckButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF box = circle();
  // A soft shadow under the disc makes it read as a raised button.
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::kRoundedRing);
  painter.drawEllipse(box.translated(0, 2));
  painter.setBrush(isDown() ? fillColor().darker(115) : fillColor());
  painter.drawEllipse(box.adjusted(1, 1, -1, -1));
  painter.setPen(Qt::black);
  painter.setFont(theme::font(theme::kRoundLabelPx));
  painter.drawText(box, Qt::AlignCenter, stateText());
}

}  // namespace orlivo
