#include "app/ui/controls/progress_bar.h"

#include <QEvent>
#include <QPainter>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

ProgressBar::ProgressBar(QColor ground, QWidget* parent) : QProgressBar(parent), _ground(ground) {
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
  const auto filled = [](QColor fill) {
    return RoundedBox{
        .fill = fill, .outline = {}, .outlineWidth = 0, .radius = theme::kFieldRadius};
  };
  paintRoundedBox(painter, QRectF(rect()), filled(theme::kButtonBorder));
  const qint64 span = qint64(maximum()) - minimum();
  if (span <= 0 || value() <= minimum()) {
    return;
  }
  const int done = static_cast<int>((qint64(value()) - minimum()) * width() / span);
  if (done > 0) {
    paintRoundedBox(painter, QRectF(0, 0, done, height()), filled(theme::kAccent));
  }
}

}  // namespace orlivo
