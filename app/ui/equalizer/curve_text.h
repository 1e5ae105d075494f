#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QStaticText>
#include <QString>

namespace orlivo {

// Text of the equalizer chart: labels, band numbers and the hover label, each centred on a point.
namespace curve_text {

// Texts are laid out at most this many pixels wide.
constexpr qreal kMaxWidth = 100.0;

// A font of `pixels` logical pixels (the chart's sizes are pixel sizes: 10 for labels, 8 for band
// numbers).
QFont chartFont(int pixels);
// `text` laid out in `font`, ready to be painted many times.
QStaticText prepared(const QString& text, const QFont& font);
// Paints a prepared text centred on `centre`: its top left corner goes to
// (x - ceil(w) / 2, y - ceil(h) / 2 - 1), w and h being its laid-out width and height.
void drawCentred(QPainter& painter, QPointF centre, const QStaticText& text);
// The shortest decimal form of `value` that reads back to the same double, with at least one
// fractional digit: 6 -> "6.0", 2.25 -> "2.25", -0.1 -> "-0.1".
QString decimalText(double value);

}  // namespace curve_text
}  // namespace orlivo
