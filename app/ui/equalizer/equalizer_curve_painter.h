#pragma once

#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <span>
#include <vector>

#include "app/filters/response_state.h"

namespace orlivo {

class CurveBackdrop;
class CurveGeometry;

// One equalizer band as the chart shows it.
struct CurveBand {
  int band = 0;  // 0..35
  int frequencyHz = 0;
  double q = 0.0;
  double gainDb = 0.0;
};

// Where the last paint put one band's marker, with the values it showed.
struct CurveMarker {
  int band = 0;
  QPointF centre;
  double gainDb = 0.0;
  int frequencyHz = 0;
  double q = 0.0;
};

// What a loaded measurement adds to the chart: levels at the 1024 grid points of the response
// (not a number where absent), the bands of a previewed suggestion and the bands it keeps.
struct CurveOverlay {
  std::span<const double> measurementDb;
  std::span<const double> predictedDb;
  std::span<const double> targetDb;
  std::vector<CurveBand> suggestedBands;
  std::vector<int> keptBands;
};

// The markers of one paint, in ascending frequency: the first record within reach of the pointer
// is the band with the lowest frequency there.
using MarkerTable = std::vector<CurveMarker>;

// Paints one frame of the equalizer chart from the values it is given: backdrop, response curve,
// axes, one numbered marker per band and the hover label. Made anew for every paint.
class EqualizerCurvePainter {
 public:
  static constexpr qreal kMarkerRadius = 6.0;
  // The hover label's centre is this far above its marker's centre.
  static constexpr qreal kHoverLift = 12.0;

  // The ring around the keyboard-focused marker.
  static constexpr qreal kFocusRingRadius = 9.0;

  // `bands` in any order; `curve` is the displayed response; labelledBand is the band whose
  // values are written over its marker and focusedBand the one ringed, each -1 for none.
  // `overlay` (may be none) must outlive the painter.
  EqualizerCurvePainter(std::vector<CurveBand> bands, const std::vector<FrequencyLevel>& curve,
                        int labelledBand, int focusedBand = -1,
                        const CurveOverlay* overlay = nullptr);

  // Paints the chart on an area of `size` logical pixels and returns its marker table.
  MarkerTable paint(QPainter& painter, QSizeF size, CurveBackdrop& backdrop) const;

  // The curve's points on the chart: a level below -30 dB is drawn at -30 dB, levels above
  // +10 dB are not limited.
  static QPolygonF curvePolygon(const CurveGeometry& geometry,
                                const std::vector<FrequencyLevel>& curve);
  // The runs of present points of `levelsDb` (the response grid's 1024 levels) on the chart,
  // every `stride`-th point, levels below -30 dB drawn at -30 dB.
  static std::vector<QPolygonF> overlayPolylines(const CurveGeometry& geometry,
                                                 std::span<const double> levelsDb, int stride = 1);
  // The hover label of a marker: gain, frequency and Q separated by spaces ("6.0 1000 0.7").
  static QString hoverText(const CurveMarker& marker);

 private:
  MarkerTable markerTable(const CurveGeometry& geometry) const;
  void paintCurve(QPainter& painter, const CurveGeometry& geometry) const;
  void paintOverlayCurves(QPainter& painter, const CurveGeometry& geometry) const;
  void paintOverlayRings(QPainter& painter, const CurveGeometry& geometry,
                         const MarkerTable& markers) const;
  static void paintAxes(QPainter& painter, const CurveGeometry& geometry);
  static void paintMarkers(QPainter& painter, const MarkerTable& markers);
  void paintHoverLabel(QPainter& painter, const MarkerTable& markers) const;
  void paintFocusRing(QPainter& painter, const MarkerTable& markers) const;

  std::vector<CurveBand> _bands;
  const std::vector<FrequencyLevel>& _curve;
  int _hoveredBand;
  int _focusedBand;
  const CurveOverlay* _overlay;
};

}  // namespace orlivo
