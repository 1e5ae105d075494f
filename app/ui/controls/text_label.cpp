#include "app/ui/controls/text_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orlivo {

TextLabel::TextLabel(BiText text, QFont font, QColor colour, QWidget* parent,
                     Qt::Alignment alignment)
    : QWidget(parent), _text(std::move(text)), _colour(colour), _alignment(alignment) {
  setFont(font);
}

void TextLabel::setText(BiText text) {
  _text = std::move(text);
  updateGeometry();
  update();
}

QSize TextLabel::sizeHint() const {
  QFontMetrics metrics(font());
  int width = std::max(metrics.horizontalAdvance(_text.en), metrics.horizontalAdvance(_text.zh));
  return {width + 2, metrics.height()};
}

void TextLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(_colour);
  painter.drawText(rect(), static_cast<int>(_alignment), text());
}

}  // namespace orlivo
