#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

namespace orlivo::card {

// The rounded background of a routing card.
void paintBackground(QPainter& painter, const QRectF& area, const QColor& fill);
// `text` centred in `area` at `pixelSize`, made smaller until it fits the width.
void paintFittedText(QPainter& painter, const QRectF& area, const QString& text, int pixelSize,
                     const QColor& colour);

}  // namespace orlivo::card
