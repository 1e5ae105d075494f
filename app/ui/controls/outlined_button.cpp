#include "app/ui/controls/outlined_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr qreal kRadius = 4.0;
}

OutlinedButton::OutlinedButton(BiText label, QWidget* parent)
    : QAbstractButton(parent), _label(std::move(label)), _font(theme::buttonFont()) {
  // Tab reaches a button (and Space presses it); a click does not take the focus from the value
  // box being edited, and the arrow keys move between the value boxes only.
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OutlinedButton::setLabel(BiText text) {
  if (text == _label) {
    return;  // pages set their labels on every refresh; a layout pass for nothing is not free
  }
  _label = std::move(text);
  updateGeometry();
  update();
}

void OutlinedButton::setLabelFont(const QFont& font) {
  _font = font;
  updateGeometry();
  update();
}

void OutlinedButton::setPadding(const QMargins& padding) {
  _padding = padding;
  updateGeometry();
  update();
}

QSize OutlinedButton::sizeHint() const {
  // The drawn extent (side bearings, the line's full height), not the advance alone.
  QFontMetrics metrics(_font);
  QSize text = metrics.boundingRect(QRect(), Qt::AlignCenter, _label.en)
                   .size()
                   .expandedTo(metrics.boundingRect(QRect(), Qt::AlignCenter, _label.zh).size());
  return {text.width() + _padding.left() + _padding.right(),
          text.height() + _padding.top() + _padding.bottom()};
}

void OutlinedButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  paintRoundedBox(painter, box, {fillColor(), theme::kButtonBorder, 1.0, kRadius});
  if (isDown()) {
    painter.fillRect(box, theme::kButtonPressedVeil);
  }
  // Only the few buttons that take part in keyboard traversal (a dialog's answers) show it.
  if (hasFocus()) {
    paintRoundedBox(painter, box, {Qt::transparent, theme::kAccent, 1.5, kRadius});
  }
  painter.setPen(textColor());
  // Labels taller than the padded box (the light font's underscore) must not be cut off.
  _labelText.paint(painter, labelRect(), Qt::AlignCenter | Qt::TextDontClip, labelText(), _font);
}

}  // namespace orlivo
