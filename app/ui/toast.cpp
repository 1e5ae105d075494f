/*
 * Shows one notice at a time, driven by a scheduler timer and an opacity animation. `showText`
 * places the panel, fades it in and arms the timer, whose callback starts the fade-out; the widget
 * is hidden once that fade ends. `_showing` tells the two fades apart, and a nonzero `_hideTimer`
 * means a callback is still pending.
 */
#include "app/ui/toast.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr int kPaddingX = 20;
constexpr int kPaddingY = 12;
constexpr int kMaxTextWidth = 600;
}  // namespace

Toast::Toast(QWidget* parent, Scheduler& scheduler)
    : QWidget(parent),
      _scheduler(scheduler),
      _opacity(new QGraphicsOpacityEffect(this)),
      _fade(new QPropertyAnimation(_opacity, "opacity", this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(theme::font(theme::kLabelPx));
  _opacity->setOpacity(0.0);
  setGraphicsEffect(_opacity);
  _fade->setDuration(theme::kToastFadeMs);
  connect(_fade, &QPropertyAnimation::finished, this, [this] {
    // Both fades end here, but only a finished fade-out may hide the panel.
    if (!_showing) {
      hide();
    }
  });
  parent->installEventFilter(this);
  hide();
}

Toast::~Toast() {
  // The pending callback captures this object and must not run after its destruction.
  if (_hideTimer != 0) {
    _scheduler.cancel(_hideTimer);
  }
}

void Toast::showText(const QString& text, int durationMs) {
  _text = text;
  _showing = true;
  // Otherwise the previous notice's timer would cut the new one short.
  if (_hideTimer != 0) {
    _scheduler.cancel(_hideTimer);
  }
  place();
  show();
  raise();
  update();
  fadeTo(1.0);
  // The fade-in is added to the stay: 2000 ms asked for means a fade-out after 2250 ms.
  _hideTimer = _scheduler.after(theme::kToastFadeMs + durationMs, [this] {
    // Cleared first, so that a timer that has already fired is not cancelled later.
    _hideTimer = 0;
    _showing = false;
    fadeTo(0.0);
  });
}

QSize Toast::sizeHint() const {
  QFontMetrics metrics(font());
  QRect box = metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 1000), Qt::TextWordWrap, _text);
  return {box.width() + 2 * kPaddingX, box.height() + 2 * kPaddingY};
}

void Toast::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::kToast);
  painter.drawRoundedRect(rect(), theme::kToastRadius, theme::kToastRadius);
  painter.setPen(theme::kText);
  painter.setLayoutDirection(Qt::LeftToRight);
  painter.drawText(rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY),
                   Qt::AlignCenter | Qt::TextWordWrap, _text);
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
  // The panel is not in a layout, so it has to be centred again whenever the parent changes size.
  if (watched == parent() && event->type() == QEvent::Resize) {
    place();
  }
  return QWidget::eventFilter(watched, event);
}

void Toast::fadeTo(qreal opacity) {
  _fade->stop();
  // Starting from the current opacity avoids a jump when a new notice interrupts a running fade.
  _fade->setStartValue(_opacity->opacity());
  _fade->setEndValue(opacity);
  _fade->start();
}

void Toast::place() {
  QSize size = sizeHint();
  QRect box(QPoint(0, 0), size);
  box.moveCenter(parentWidget()->rect().center());
  setGeometry(box);
}

}  // namespace orlivo
