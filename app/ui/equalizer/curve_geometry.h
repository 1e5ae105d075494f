#pragma once

#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <vector>

namespace orlivo {

// Where frequencies (20 Hz .. 20 kHz, logarithmic) and levels (+10 .. -30 dB) sit on the
// equalizer chart of a given size, in logical pixels with the origin at the top left, and back.
// The plot spans x = 25 .. W - 20 and y = 30 .. H - 25; labels use the margins around it.
class CurveGeometry {
 public:
  static constexpr double kLowestHz = 20.0;
  static constexpr double kHighestHz = 20000.0;
  static constexpr double kTopDb = 10.0;
  static constexpr double kFloorDb = -30.0;
  // Decades on the frequency axis: log10(20000) - log10(20).
  static constexpr double kDecades = 3.0;
  static constexpr double kLeft = 25.0;
  static constexpr double kRightMargin = 20.0;
  static constexpr double kTop = 30.0;
  static constexpr double kBottomMargin = 25.0;
  // The vertical grid lines and the level axis run from this far below the top edge to this far
  // above the bottom edge: 10 pixels beyond the plot at the top, 5 below the frequency axis.
  static constexpr double kVerticalLineInset = 20.0;

  explicit CurveGeometry(QSizeF size) : _size(size) {}

  QSizeF size() const { return _size; }
  qreal width() const { return _size.width(); }
  qreal height() const { return _size.height(); }
  // x of a frequency in Hz: 20 Hz at 25, 20 kHz at W - 20.
  qreal xOf(double frequencyHz) const;
  // y of a level in dB: +10 dB at 30, -30 dB at H - 25. Not limited.
  qreal yOf(double levelDb) const;
  // Pixels per dB.
  qreal pixelsPerDb() const;
  // Inverse of yOf, not limited: above the plot gives more than +10 dB.
  double gainDbAt(qreal y) const;
  // Inverse of xOf rounded to whole hertz (halves away from zero), not limited to the axis;
  // 1 Hz .. 1 MHz at most, however far the point lies.
  int frequencyHzAt(qreal x) const;
  // The frequency axis row (the -30 dB line).
  qreal axisY() const { return height() - kBottomMargin; }
  qreal plotRight() const { return width() - kRightMargin; }
  // Where the vertical grid lines and the level axis end at the bottom.
  qreal verticalLineBottom() const { return height() - kVerticalLineInset; }

 private:
  QSizeF _size;
};

// The dashes of a dashed line: pieces of dashLength separated by gaps of gapLength, the first dash
// starting at line.p1(); the last dash is cut at line.p2().
std::vector<QLineF> dashSegments(const QLineF& line, qreal dashLength = 3.0, qreal gapLength = 2.0);

}  // namespace orlivo
