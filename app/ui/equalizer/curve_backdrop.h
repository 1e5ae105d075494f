#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>

namespace orlivo {

// The part of the equalizer chart that depends on its size alone: the translucent background, the
// dashed level and frequency grids and the axis labels. It is drawn once per size and device pixel
// ratio into an image at device resolution and reused by every later paint, so a drag repaints
// only what moves.
class CurveBackdrop {
 public:
  // Draws the backdrop for an area of `size` logical pixels onto `painter`, rebuilding the cached
  // image first when the size or the painter's device pixel ratio changed.
  void paint(QPainter& painter, QSizeF size);
  // Forgets the cached image (the next paint rebuilds it).
  void clear() { _image = QImage(); }

  // The 28 frequencies (Hz) with a vertical grid line.
  static const std::vector<int>& gridFrequenciesHz();

 private:
  void rebuild(QSizeF size, qreal devicePixelRatio);

  QImage _image;
  QSizeF _size;
  qreal _devicePixelRatio = 0;
};

}  // namespace orlivo
