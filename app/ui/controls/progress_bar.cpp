/*
 * Draws a flat progress bar without text and lets its value move without an immediate repaint.
 */
#include "app/ui/controls/progress_bar.h"

#include <QPainter>

#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"

namespace orlivo {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) { setTextVisible(false); }

void ProgressBar::advanceTo(int value) {
  if (value == this->value()) {
    return;
  }
  setUpdatesEnabled(false);
  setValue(value);
  setUpdatesEnabled(true);  // schedules the repaint the disabled updates held back
}

void ProgressBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const auto filled = [](QColor fill) {
    return RoundedBox{
        .fill = fill, .outline = {}, .outlineWidth = 0, .radius = theme::kFieldRadius};
  };
  paintRoundedBox(painter, QRectF(rect()), filled(theme::kButtonBorder));
  // 64-bit arithmetic keeps a wide range, and the product with the width below, from overflowing
  // int.
  const qint64 span = qint64(maximum()) - minimum();
  // An empty range, or a value not above the minimum, shows the bare track.
  if (span <= 0 || value() <= minimum()) {
    return;
  }
  // Rounds down to whole pixels: 50 of 0..200 at width 300 fills 75.
  const int done = static_cast<int>((qint64(value()) - minimum()) * width() / span);
  if (done > 0) {
    paintRoundedBox(painter, QRectF(0, 0, done, height()), filled(theme::kAccent));
  }
}

}  // namespace orlivo
