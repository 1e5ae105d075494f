/*
 * Draws a button with two looks and decides when a click counts as a press. Without a double-click
 * action each click presses at once. With one, a mouse click starts a timer, and a double click
 * cancels that timer and runs its own action instead. A press leaves the look as it is until the
 * owner calls setOn.
 */
#include "app/ui/equalizer/output_icon_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "app/ui/theme.h"

namespace orlivo {

OutputIconButton::OutputIconButton(const Look& on, const Look& off, std::function<void()> onPress,
                                   QWidget* parent)
    : QAbstractButton(parent), _onLook(on), _offLook(off), _onPress(std::move(onPress)) {
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, &OutputIconButton::press);
}

// The waiting callback captures this, so it must not outlive the button. The scheduler has to be
// alive still if a press is waiting.
OutputIconButton::~OutputIconButton() { cancelWaitingPress(); }

void OutputIconButton::setDoubleClickAction(std::function<void()> action, Scheduler& scheduler) {
  _onDoubleClick = std::move(action);
  _scheduler = &scheduler;
}

void OutputIconButton::press() {
  if (!_onPress) {
    return;
  }
  // The flag is set only while the base class handles a mouse release, which tells a mouse click
  // from a key or a call to click().
  if (!_onDoubleClick || !_releasingMouse) {
    _onPress();
    return;
  }
  cancelWaitingPress();
  _waitingPress = _scheduler->after(QApplication::doubleClickInterval(), [this] {
    // The timer has fired, so its id is dropped before the callback runs and is not cancelled
    // later.
    _waitingPress = 0;
    _onPress();
  });
}

void OutputIconButton::cancelWaitingPress() {
  if (_waitingPress != 0) {
    _scheduler->cancel(std::exchange(_waitingPress, 0));
  }
}

void OutputIconButton::mouseReleaseEvent(QMouseEvent* event) {
  _releasingMouse = true;
  QAbstractButton::mouseReleaseEvent(event);  // emits clicked
  _releasingMouse = false;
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
  if (look.chip.alpha() > 0) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.chip);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), theme::kFieldRadius,
                            theme::kFieldRadius);
  }
  output_icons::draw(painter, look.symbol, QRectF(rect()).adjusted(2, 2, -2, -2), look.colour);
}

void OutputIconButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press of the first click of the pair is still waiting: the double click replaces it, so
  // only the double-click action runs, on the state before the first click.
  if (event->button() == Qt::LeftButton && _onDoubleClick) {
    // The base class does not see this second press, so the release that follows emits no further
    // click.
    event->accept();
    cancelWaitingPress();
    _onDoubleClick();
    return;
  }
  QAbstractButton::mouseDoubleClickEvent(event);
}

}  // namespace orlivo
