/*
 * Lays out, places and formats the chart's texts. prepared() does the costly layout once, and
 * drawCentred() then needs only the resulting size to place the text.
 */
#include "app/ui/equalizer/curve_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace orlivo::curve_text {

QFont chartFont(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  return font;
}

QStaticText prepared(const QString& text, const QFont& font) {
  QStaticText staticText(text);
  staticText.setTextFormat(Qt::PlainText);
  staticText.setPerformanceHint(QStaticText::AggressiveCaching);
  staticText.prepare(QTransform(), font);
  // The limit is applied only to wider texts, which then wrap; a new text width discards the
  // layout, hence the second prepare().
  if (staticText.size().width() > kMaxWidth) {
    staticText.setTextWidth(kMaxWidth);
    staticText.prepare(QTransform(), font);
  }
  return staticText;
}

void drawCentred(QPainter& painter, QPointF centre, const QStaticText& text) {
  const QSizeF size = text.size();
  const QPointF topLeft(centre.x() - std::ceil(size.width()) / 2,
                        centre.y() - std::ceil(size.height()) / 2 - 1);
  painter.drawStaticText(topLeft, text);
}

QString decimalText(double value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) {
    return QString::number(value);
  }
  const std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  QString text = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
  // to_chars writes 6 as "6", which gets ".0". Forms with a point or an exponent, such as "1e+20",
  // stay as they are, and so do infinity and NaN.
  const bool wholeNumber =
      std::isfinite(value) && digits.find_first_of(".e") == std::string_view::npos;
  if (wholeNumber) {
    text += QStringLiteral(".0");
  }
  return text;
}

}  // namespace orlivo::curve_text
