#pragma once

#include <QColor>

// Colours of the equalizer chart.
namespace orlivo::curve_palette {

// Behind the whole chart: black at alpha 0x61.
inline const QColor kBackground = QColor(0, 0, 0, 0x61);
// Grid lines and axes: white at alpha 0x62.
inline const QColor kGrid = QColor(255, 255, 255, 0x62);
// The response curve (the accent colour).
inline const QColor kCurve = QColor::fromRgba(0xFFF5795E);
// Band markers.
inline const QColor kMarker = QColor::fromRgba(0xFF607D8B);
// Labels, band numbers and the hover label.
inline const QColor kText = Qt::white;

}  // namespace orlivo::curve_palette
