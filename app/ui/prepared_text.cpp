#include "app/ui/prepared_text.h"

#include <QTextOption>

namespace orlivo {

namespace {

// How far into `available` something `needed` long starts, by the alignment along that axis.
qreal alignedOffset(qreal available, qreal needed, bool toEnd, bool centred) {
  if (centred) {
    return (available - needed) / 2;
  }
  return toEnd ? available - needed : 0;
}

// Flags that make drawText break, justify or mark up the line.
constexpr int kLayoutFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextShowMnemonic |
                             Qt::TextHideMnemonic | Qt::TextExpandTabs |
                             Qt::TextJustificationForced | Qt::AlignJustify;

bool isPlainLine(const QString& text, int flags) {
  for (QChar c : text) {
    // Line breaks, tabs and the separator of length variants all change the layout.
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
        c == QChar::LineSeparator || c == QChar(0x9c)) {
      return false;
    }
  }
  return (flags & kLayoutFlags) == 0;
}

}  // namespace

void PreparedText::prepare(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
  // As drawText lays out one line: in the painter's direction, unbounded, aligned afterwards.
  constexpr qreal kUnbounded = 0x01000000;
  _layout.setText(text);
  _layout.setFont(font);
  QTextOption option;
  option.setAlignment(Qt::AlignLeft);
  option.setTextDirection(direction);
  _layout.setTextOption(option);
  _layout.setCacheEnabled(true);
  _layout.beginLayout();
  QTextLine line = _layout.createLine();
  if (line.isValid()) {
    line.setLineWidth(kUnbounded);
    line.setPosition(QPointF(0, 0));
    _advance = line.horizontalAdvance();
    _height = line.ascent() + line.descent();
  }
  _layout.endLayout();
  _text = text;
  _font = font;
  _direction = direction;
}

void PreparedText::paint(QPainter& painter, const QRectF& area, int flags, const QString& text,
                         const QFont& font) {
  if (text.isEmpty()) {
    return;
  }
  if (!isPlainLine(text, flags) || painter.layoutDirection() == Qt::RightToLeft) {
    painter.setFont(font);
    painter.drawText(area, flags, text);
    return;
  }
  // `text` is never empty here, so a fresh instance (empty `_text`) always lays out first.
  if (_text != text || _font != font || _direction != painter.layoutDirection()) {
    prepare(text, font, painter.layoutDirection());
  }
  QRectF bounds(area.left() + alignedOffset(area.width(), _advance, (flags & Qt::AlignRight) != 0,
                                            (flags & Qt::AlignHCenter) != 0),
                area.top() + alignedOffset(area.height(), _height, (flags & Qt::AlignBottom) != 0,
                                           (flags & Qt::AlignVCenter) != 0),
                _advance, _height);
  bool clip = (flags & Qt::TextDontClip) == 0 && !area.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
  }
  _layout.draw(&painter, bounds.topLeft());
  if (clip) {
    painter.restore();
  }
}

}  // namespace orlivo
