#include "app/ui/controls/progress_bar.h"

#include <QEvent>
#include <QPainter>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

ProgressBar::ProgressBar(QColor ground, QWidget* parent)
    : QProgressBar(parent), _ground(ground) {
  setTextVisible(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ProgressBar::event(QEvent* event) {
  const bool handled = QProgressBar::event(event);
  // Polishing by a style takes the promise back; the bar keeps painting every pixel itself.
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  return handled;
}

void ProgressBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), _ground);
  const qreal radius = theme::kFieldRadius;
  paintRoundedBox(painter, QRectF(rect()), {.fill = theme::kButtonBorder, .outline = {}, .outlineWidth = 0, .radius = radius});
  const qint64 span = qint64(maximum()) - minimum();
  if (span <= 0 || value() <= minimum()) {
    return;
  }
  const int filled = static_cast<int>((qint64(value()) - minimum()) * width() / span);
  if (filled > 0) {
    paintRoundedBox(painter, QRectF(0, 0, filled, height()),
                    {.fill = theme::kAccent, .outline = {}, .outlineWidth = 0, .radius = radius});
  }
}

}  // namespace orlivo
