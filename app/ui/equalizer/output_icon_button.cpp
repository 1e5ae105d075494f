#include "app/ui/equalizer/output_icon_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

OutputIconButton::OutputIconButton(const Look& on, const Look& off, std::function<void()> onPress,
                                   QWidget* parent)
    : QAbstractButton(parent), _onLook(on), _offLook(off), _onPress(std::move(onPress)) {
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (_onPress) {
      _onPress();
    }
  });
}

void OutputIconButton::setOn(bool on) {
  if (on == _on) {
    return;
  }
  _on = on;
  update();
}

void OutputIconButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(theme::kAccent, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kFieldRadius,
                            theme::kFieldRadius);
  }
  const Look& look = currentLook();
  output_icons::draw(painter, look.symbol, QRectF(rect()).adjusted(2, 2, -2, -2), look.colour);
}

void OutputIconButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click of the pair has already pressed the button; the second one does not press it
  // again but asks for the double-click action.
  if (event->button() == Qt::LeftButton && _onDoubleClick) {
    event->accept();
    _onDoubleClick();
    return;
  }
  QAbstractButton::mouseDoubleClickEvent(event);
}

}  // namespace orlivo
