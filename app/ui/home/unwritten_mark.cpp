/*
 * Draws the sign for unwritten edits as words or as a dot, and shows or hides it whenever
 * WrittenState notifies. The words take their size from the layout they are put in. The dot is a
 * child laid over a button, outside any layout, so it filters the button's events and moves itself
 * on each resize.
 */
#include "app/ui/home/unwritten_mark.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "app/model/written_state.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {
constexpr int kWordsPx = 12;
// The dot sits this far inside the button's top right corner, clear of its rounded outline.
constexpr int kDotInset = 3;
}  // namespace

UnwrittenMark::UnwrittenMark(WrittenState& state, Face face, QWidget* parent)
    : QWidget(parent), _state(state), _face(face) {
  setObjectName(face == Face::kWords ? "UnwrittenWords" : "UnwrittenDot");
  setFont(theme::font(kWordsPx, QFont::Medium));
  // Clicks on the dot fall through to the button beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
  if (face == Face::kDot) {
    setFixedSize(kDotSize, kDotSize);
  }
  watch(_state, this, [this] { redraw(); });
  redraw();
}

UnwrittenMark* UnwrittenMark::onButton(WrittenState& state, QWidget* button) {
  auto* mark = new UnwrittenMark(state, Face::kDot, button);
  // The mark is both child and event filter of the button; placeOnParent() relies on that parent
  // link.
  button->installEventFilter(mark);
  mark->placeOnParent();
  return mark;
}

QSize UnwrittenMark::sizeHint() const {
  if (_face == Face::kDot) {
    return {kDotSize, kDotSize};
  }
  // Wide enough for either language, so a language switch does not move the strip either.
  QFontMetrics metrics(font());
  const BiText text = words();
  return metrics.boundingRect(text.en).size().expandedTo(metrics.boundingRect(text.zh).size());
}

void UnwrittenMark::redraw() {
  setVisible(!_state.written());
  if (_face == Face::kDot) {
    // Keeps the dot above any sibling widgets inside the button.
    raise();
  }
}

void UnwrittenMark::placeOnParent() {
  if (QWidget* button = parentWidget()) {
    // On a button 100 pixels wide the dot's left edge is at 100 - 8 - 3 = 89 and its top at 3.
    move(button->width() - kDotSize - kDotInset, kDotInset);
  }
}

bool UnwrittenMark::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    placeOnParent();
  }
  // Resize events are only observed; passing on the base result lets the button handle them as
  // usual.
  return QWidget::eventFilter(watched, event);
}

void UnwrittenMark::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (_face == Face::kDot) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kAccent);
    // The half-pixel inset keeps the smoothed edge inside the widget, giving a circle 7 pixels
    // across in the 8-pixel square.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return;
  }
  painter.setPen(theme::kAccent);
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, words().text());
}

}  // namespace orlivo
