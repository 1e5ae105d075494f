/*
 * Sizes a text label to its caption plus a small margin, and paints a rounded fill that the base
 * class then draws the text over.
 */
#include "app/ui/input_output/label_tag.h"

#include <QPainter>

#include "app/ui/input_output/card_painting.h"
#include "app/ui/theme.h"

namespace orlivo {

LabelTag::LabelTag(BiText text, QWidget* parent)
    : TextLabel(std::move(text), theme::font(theme::kCardNamePx), theme::kText, parent,
                Qt::AlignCenter) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LabelTag::sizeHint() const {
  constexpr int kPaddingX = 3;
  QSize text = TextLabel::sizeHint();
  return {text.width() + 2 * kPaddingX, theme::kOutputCardHeight};
}

void LabelTag::paintEvent(QPaintEvent* event) {
  {
    // The inner scope ends this painter before the base class paints, because Qt allows one active
    // painter on a widget.
    QPainter painter(this);
    card::paintBackground(painter, QRectF(rect()), theme::kLabelTagFill);
  }
  TextLabel::paintEvent(event);
}

}  // namespace orlivo
