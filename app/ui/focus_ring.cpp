/*
 * Keeps a single outline widget around whichever control has the focus while the keyboard is in
 * use. The application's focusChanged signal sets the target, and the event filter tracks keyboard
 * or mouse use and the target's own moves. Both lead to place(), which alone decides whether the
 * ring is shown and where.
 */
#include "app/ui/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

namespace {
// Space between the control and the ring, and the ring's width.
constexpr int kGap = 2;
constexpr qreal kWidth = 2.0;
}  // namespace

FocusRing::FocusRing(QWidget* view) : QWidget(view) {
  setObjectName("FocusRing");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  // Filtering the application shows key and mouse presses to the ring whichever widget receives
  // them.
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* /*old*/, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* focused) {
  if (_target != nullptr) {
    // The old target is released first, so the ring filters only the control that has the focus
    // now. _target is a QPointer and turns null by itself when the control is deleted.
    _target->removeEventFilter(this);
  }
  _target = focused;
  if (_target != nullptr) {
    _target->installEventFilter(this);
  }
  place();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // exchange() returns the earlier value, so only the first key after a mouse press places the
      // ring, not every keystroke.
      if (!std::exchange(_keyboardInUse, true)) {
        place();
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (std::exchange(_keyboardInUse, false)) {
        place();
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // The ring's own move and resize events arrive here too; comparing with the target keeps
      // place() from setting itself off.
      if (watched == _target) {
        place();
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void FocusRing::place() {
  QWidget* view = parentWidget();
  // Focus on the view itself or in another window gets no ring. The ancestor test must pass before
  // mapTo() below, which needs the view to be a parent of the target.
  if (!_keyboardInUse || _target == nullptr || _target == view || !_target->isVisible() ||
      !view->isAncestorOf(_target)) {
    hide();
    return;
  }
  const QRect around(_target->mapTo(view, QPoint(0, 0)), _target->size());
  // Each side grows by 3 pixels: a 100 by 30 control gets a 106 by 36 ring widget.
  setGeometry(around.adjusted(-kGap - 1, -kGap - 1, kGap + 1, kGap + 1));
  // Widgets added to the view after the ring would otherwise cover it.
  raise();
  show();
  update();
}

void FocusRing::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(theme::kAccent, kWidth));
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on its path, so moving the path in by half its width keeps the stroke from
  // being clipped.
  const qreal inset = kWidth / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                          theme::kFieldRadius + kGap, theme::kFieldRadius + kGap);
}

}  // namespace orlivo
