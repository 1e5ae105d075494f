/*
 * Switches one widget between two looks: a dashed outline it paints itself while empty, and a
 * child card that covers it while fed. The caller picks the look through showEmpty or showFed, and
 * the model is not read here.
 */
#include "app/ui/input_output/mix_slot.h"

#include <QPainter>

#include "app/ui/theme.h"

namespace orlivo {

namespace {

constexpr qreal kDashWidth = 3;
constexpr qreal kDash = 10;
constexpr qreal kGap = 6;

}  // namespace

MixSlot::MixSlot(int slot, DropHooks hooks, SourceCard::Hooks cardHooks, QWidget* parent)
    : DropTarget(std::move(hooks), parent),
      _card(new SourceCard(slot, {.editableName = false, .livePolarity = true, .removable = true},
                           std::move(cardHooks), this)) {
  setFixedSize(sizeHint());
  // A child is shown along with its parent unless hidden explicitly, and the slot starts out
  // empty.
  _card->hide();
}

QSize MixSlot::sizeHint() const { return {theme::kCardWidth, theme::kCardHeight}; }

void MixSlot::showEmpty(bool inputDragged) {
  _card->hide();
  // Repaints only if the slot was fed before or the outline changes colour.
  if (!_empty || inputDragged != _highlighted) {
    _empty = true;
    _highlighted = inputDragged;
    update();
  }
}

void MixSlot::showFed(const QString& name, bool active, bool inverted) {
  _empty = false;
  _highlighted = false;
  _card->display(name, active, inverted);
  _card->show();
  update();
}

void MixSlot::paintEvent(QPaintEvent* /*event*/) {
  if (!_empty) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Qt counts dash lengths in pen widths.
  QPen pen(_highlighted ? theme::kDropHover : theme::kDropIdle, kDashWidth);
  // This gives 10 / 3 ≈ 3.33 and 6 / 3 = 2 pen widths, so 10 px dashes with a pattern gap of 6 px.
  pen.setDashPattern({kDash / kDashWidth, kGap / kDashWidth});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on its path, so moving the path in by 3 / 2 = 1.5 px keeps the stroke from
  // being clipped at the widget's edge.
  const qreal inset = kDashWidth / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), theme::kCardRadius,
                          theme::kCardRadius);
}

}  // namespace orlivo
