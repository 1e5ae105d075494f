/*
 * Shows one text held in two languages and picks the active one at paint time. Sizes are measured
 * over both languages, so the layout has room for either. Changing the text or the wrapping
 * therefore asks for a new layout as well as a repaint.
 */
#include "app/ui/controls/text_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orlivo {

TextLabel::TextLabel(BiText text, const QFont& font, QColor colour, QWidget* parent,
                     Qt::Alignment alignment)
    : QWidget(parent), _text(std::move(text)), _colour(colour), _alignment(alignment) {
  setFont(font);
}

void TextLabel::setText(BiText text) {
  _text = std::move(text);
  updateGeometry();
  update();
}

void TextLabel::setWordWrap(bool wrap) {
  _wrap = wrap;
  QSizePolicy policy = sizePolicy();
  // Parent layouts ask for heightForWidth() only when the size policy carries this flag.
  policy.setHeightForWidth(wrap);
  setSizePolicy(policy);
  updateGeometry();
  update();
}

int TextLabel::drawFlags() const {
  return static_cast<int>(_alignment) | (_wrap ? Qt::TextWordWrap : 0);
}

int TextLabel::heightForWidth(int width) const {
  if (!_wrap) {
    return QWidget::heightForWidth(width);
  }
  // Tall enough for the language that needs more lines, so a switch does not reflow the dialog.
  QFontMetrics metrics(font());
  // A width of at least 1 keeps the area valid, and the huge height lets the text wrap without a
  // limit.
  QRect area(0, 0, std::max(width, 1), QWIDGETSIZE_MAX);
  int flags = drawFlags();
  return std::max(metrics.boundingRect(area, flags, _text.en).height(),
                  metrics.boundingRect(area, flags, _text.zh).height());
}

QSize TextLabel::sizeHint() const {
  QFontMetrics metrics(font());
  // Wrapping is left out here, so the hint is the size of the unwrapped text.
  const int flags = static_cast<int>(_alignment);
  return metrics.boundingRect(QRect(), flags, _text.en)
      .size()
      .expandedTo(metrics.boundingRect(QRect(), flags, _text.zh).size());
}

void TextLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(_colour);
  _prepared.paint(painter, contentsRect(), drawFlags(), text(), font());
}

}  // namespace orlivo
