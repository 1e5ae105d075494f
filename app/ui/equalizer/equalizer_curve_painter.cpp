/*
 * Draws one frame of the equalizer chart from values fixed at construction and returns the places
 * of the markers. The bands are sorted by frequency once; paint() then maps them through a single
 * geometry into a marker table before anything is drawn over the backdrop. The numbered discs, the
 * kept rings, the focus ring and the label all take their positions from that table, so what is
 * returned matches the picture. Layers go from back to front, the label last. The curve and the
 * overlay are borrowed, not copied, and must stay alive until paint() returns.
 */
#include "app/ui/equalizer/equalizer_curve_painter.h"

#include <QStaticText>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/filters/response_grid.h"
#include "app/store/mode_model.h"
#include "app/ui/equalizer/curve_backdrop.h"
#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/curve_text.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

constexpr qreal kCurveWidth = 2.0;
constexpr int kHoverPixels = 10;
constexpr int kNumberPixels = 8;
constexpr qreal kFocusRingWidth = 1.5;
// Also the width of the target's pen, so it scales the dashes below as well.
constexpr qreal kMeasurementWidth = 1.0;
constexpr qreal kPredictedWidth = 1.5;
constexpr qreal kRingWidth = 1.5;
// Dash and gap are counted in pen widths, as QPen takes them: at a width of 1.0 they come to 4 and
// 3 pixels.
constexpr qreal kTargetDash = 4.0;
constexpr qreal kTargetGap = 3.0;
// The frequency axis reaches 3 pixels left of the level axis and 5 pixels beyond the plot.
constexpr qreal kAxisLeftOverhang = 3.0;
constexpr qreal kAxisRightOverhang = 5.0;

// Band numbers 1..36 laid out once: a drag repaints 36 of them per frame.
const QStaticText& bandNumber(int band) {
  // Built at the first call and not at program start, because fonts need the application object.
  // Entry i holds the text i + 1, so band 0 reads "1".
  static const std::array<QStaticText, kBandCount> numbers = [] {
    std::array<QStaticText, kBandCount> texts;
    const QFont font = curve_text::chartFont(kNumberPixels);
    for (int i = 0; i < kBandCount; ++i) {
      texts[static_cast<std::size_t>(i)] = curve_text::prepared(QString::number(i + 1), font);
    }
    return texts;
  }();
  // at() throws for a band outside the table; a -1 turns into a huge index here and is caught the
  // same way.
  return numbers.at(static_cast<std::size_t>(band));
}

}  // namespace

// The bands are taken over by value, but the curve is kept as a reference: a temporary passed for
// it would be gone before paint() runs.
EqualizerCurvePainter::EqualizerCurvePainter(std::vector<CurveBand> bands,
                                             const std::vector<FrequencyLevel>& curve,
                                             int labelledBand, int focusedBand,
                                             const CurveOverlay* overlay)
    : _bands(std::move(bands)),
      _curve(curve),
      _hoveredBand(labelledBand),
      _focusedBand(focusedBand),
      _overlay(overlay) {
  // A stable sort keeps bands of equal frequency in the caller's order. With bands 3 and 7 both at
  // 1000 Hz, given in that order, 3 stays the first record and 7 is drawn over it at every
  // repaint; otherwise the two could swap while another band is dragged.
  std::stable_sort(_bands.begin(), _bands.end(), [](const CurveBand& a, const CurveBand& b) {
    return a.frequencyHz < b.frequencyHz;
  });
}

MarkerTable EqualizerCurvePainter::paint(QPainter& painter, QSizeF size,
                                         CurveBackdrop& backdrop) const {
  const CurveGeometry geometry(size);
  MarkerTable markers = markerTable(geometry);
  // The steps below change the pen, brush, font and render hints without putting them back, so the
  // caller's painter state is saved around them all. Each step sets what it needs and relies on
  // nothing left by the one before.
  painter.save();
  backdrop.paint(painter, size);
  paintOverlayCurves(painter, geometry);
  paintCurve(painter, geometry);
  paintAxes(painter, geometry);
  paintMarkers(painter, markers);
  paintOverlayRings(painter, geometry, markers);
  paintFocusRing(painter, markers);
  paintHoverLabel(painter, markers);
  painter.restore();
  return markers;
}

QPolygonF EqualizerCurvePainter::curvePolygon(const CurveGeometry& geometry,
                                              const std::vector<FrequencyLevel>& curve) {
  QPolygonF points;
  points.reserve(static_cast<qsizetype>(curve.size()));
  for (const FrequencyLevel& point : curve) {
    const double levelDb = std::max(point.levelDb, CurveGeometry::kFloorDb);
    points.append(QPointF(geometry.xOf(point.frequencyHz), geometry.yOf(levelDb)));
  }
  return points;
}

// Splits the levels at every absent point, so that no line bridges a gap. Levels 1, 2, NaN, 3, 4
// give two runs of two points each. Only visited points count: with a stride of 2 the same levels
// are read as 1, NaN, 4, which leaves two single points and so no run. The stride must be at least
// 1, or the loop never advances.
std::vector<QPolygonF> EqualizerCurvePainter::overlayPolylines(const CurveGeometry& geometry,
                                                               std::span<const double> levelsDb,
                                                               int stride) {
  std::vector<QPolygonF> runs;
  QPolygonF run;
  const std::vector<double>& hz = filters::ResponseGrid::standard().frequenciesHz();
  // An empty span gives no runs, so a curve the overlay lacks is simply not drawn.
  const std::size_t count = std::min(levelsDb.size(), hz.size());
  for (std::size_t i = 0; i < count; i += static_cast<std::size_t>(stride)) {
    if (std::isnan(levelsDb[i])) {
      // A single point has no line to draw and is dropped.
      if (run.size() > 1) {
        runs.push_back(run);
      }
      run.clear();
      continue;
    }
    // The NaN test has to come first: std::max with a NaN as its first argument returns the NaN,
    // which would go on into yOf.
    const double levelDb = std::max(levelsDb[i], CurveGeometry::kFloorDb);
    run.append(QPointF(geometry.xOf(hz[i]), geometry.yOf(levelDb)));
  }
  // The last run ends with the data and not with a gap, so the loop has not stored it yet.
  if (run.size() > 1) {
    runs.push_back(run);
  }
  return runs;
}

QString EqualizerCurvePainter::hoverText(const CurveMarker& marker) {
  return curve_text::decimalText(marker.gainDb) + QLatin1Char(' ') +
         QString::number(marker.frequencyHz) + QLatin1Char(' ') + curve_text::decimalText(marker.q);
}

MarkerTable EqualizerCurvePainter::markerTable(const CurveGeometry& geometry) const {
  MarkerTable markers;
  markers.reserve(_bands.size());
  for (const CurveBand& band : _bands) {
    // A stored frequency outside the axis (a 0 from a dump) is drawn at the axis's end.
    const double drawnHz =
        std::clamp<double>(band.frequencyHz, CurveGeometry::kLowestHz, CurveGeometry::kHighestHz);
    const QPointF centre(geometry.xOf(drawnHz), geometry.yOf(band.gainDb));
    // The record keeps the stored frequency, not the drawn one: a band stored at 0 Hz sits at the
    // low end of the axis but is still labelled 0.
    markers.push_back({band.band, centre, band.gainDb, band.frequencyHz, band.q});
  }
  return markers;
}

void EqualizerCurvePainter::paintCurve(QPainter& painter, const CurveGeometry& geometry) const {
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The bevel join cuts corners off; a mitre would shoot past the curve's real level at a narrow
  // peak.
  painter.setPen(QPen(theme::kAccent, kCurveWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(curvePolygon(geometry, _curve));
}

void EqualizerCurvePainter::paintOverlayCurves(QPainter& painter,
                                               const CurveGeometry& geometry) const {
  if (_overlay == nullptr) {
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(theme::kChartMeasurement, kMeasurementWidth));
  for (const QPolygonF& run : overlayPolylines(geometry, _overlay->measurementDb)) {
    painter.drawPolyline(run);
  }
  // The target is smooth: every other point draws the same dashes for half the work.
  QPen dashed(theme::kChartTarget, kMeasurementWidth, Qt::CustomDashLine, Qt::FlatCap);
  dashed.setDashPattern({kTargetDash, kTargetGap});
  painter.setPen(dashed);
  for (const QPolygonF& run : overlayPolylines(geometry, _overlay->targetDb, 2)) {
    painter.drawPolyline(run);
  }
  painter.setPen(
      QPen(theme::kChartPredicted, kPredictedWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
  for (const QPolygonF& run : overlayPolylines(geometry, _overlay->predictedDb)) {
    painter.drawPolyline(run);
  }
}

void EqualizerCurvePainter::paintOverlayRings(QPainter& painter, const CurveGeometry& geometry,
                                              const MarkerTable& markers) const {
  if (_overlay == nullptr) {
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(theme::kChartKeptRing, kRingWidth));
  for (const CurveMarker& marker : markers) {
    if (std::find(_overlay->keptBands.begin(), _overlay->keptBands.end(), marker.band) !=
        _overlay->keptBands.end()) {
      // The radius is 7.5 and the pen 1.5 wide, so the ring covers 6.75 to 8.25 pixels. It clears
      // the disc of radius 6 and ends where the focus ring (9 pixels, covering 8.25 to 9.75)
      // begins, so a band that is both kept and focused shows both.
      painter.drawEllipse(marker.centre, kMarkerRadius + 1.5, kMarkerRadius + 1.5);
    }
  }
  painter.setPen(QPen(theme::kChartPredicted, kRingWidth));
  // Suggested bands have no record in the marker table, so their centres are worked out here and
  // the label lookup never finds them.
  for (const CurveBand& band : _overlay->suggestedBands) {
    const QPointF centre(geometry.xOf(band.frequencyHz), geometry.yOf(band.gainDb));
    painter.drawEllipse(centre, kMarkerRadius, kMarkerRadius);
  }
}

void EqualizerCurvePainter::paintAxes(QPainter& painter, const CurveGeometry& geometry) {
  // Axis-parallel one-pixel lines stay crisp without anti-aliasing.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(theme::kChartGrid, 1));
  const qreal axisY = geometry.axisY();
  painter.drawLine(QLineF(CurveGeometry::kLeft - kAxisLeftOverhang, axisY,
                          geometry.plotRight() + kAxisRightOverhang, axisY));
  painter.drawLine(QLineF(CurveGeometry::kLeft, CurveGeometry::kVerticalLineInset,
                          CurveGeometry::kLeft, geometry.verticalLineBottom()));
}

void EqualizerCurvePainter::paintMarkers(QPainter& painter, const MarkerTable& markers) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The font bandNumber prepared the numbers with; QStaticText lays itself out again when drawn in
  // another.
  painter.setFont(curve_text::chartFont(kNumberPixels));
  // Each disc is followed at once by its own number, so where markers overlap the later one covers
  // disc and number together. Drawing all discs first would leave the numbers on top of each
  // other.
  for (const CurveMarker& marker : markers) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::kChartMarker);
    painter.drawEllipse(marker.centre, kMarkerRadius, kMarkerRadius);
    painter.setPen(theme::kText);
    curve_text::drawCentred(painter, marker.centre, bandNumber(marker.band));
  }
}

void EqualizerCurvePainter::paintFocusRing(QPainter& painter, const MarkerTable& markers) const {
  const auto focused = std::find_if(markers.begin(), markers.end(), [this](const CurveMarker& m) {
    return m.band == _focusedBand;
  });
  // Also the way out for no focused band: -1 matches no marker.
  if (focused == markers.end()) {
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(theme::kText, kFocusRingWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(focused->centre, kFocusRingRadius, kFocusRingRadius);
}

void EqualizerCurvePainter::paintHoverLabel(QPainter& painter, const MarkerTable& markers) const {
  if (_hoveredBand == -1) {
    return;
  }
  const auto hovered = std::find_if(markers.begin(), markers.end(), [this](const CurveMarker& m) {
    return m.band == _hoveredBand;
  });
  if (hovered == markers.end()) {
    return;
  }
  const QFont font = curve_text::chartFont(kHoverPixels);
  painter.setFont(font);
  painter.setPen(theme::kText);
  // The y axis of the painter points down, so subtracting lifts the label: for a marker centred at
  // 100 it is centred at 88, above the disc's top edge at 94.
  const QPointF centre = hovered->centre - QPointF(0, kHoverLift);
  curve_text::drawCentred(painter, centre, curve_text::prepared(hoverText(*hovered), font));
}

}  // namespace orlivo
