/*
 * Shows the response curve with its band markers and turns mouse, wheel and key input into change
 * requests. The widget does not write band values itself: it reports them through `_onBandChange`
 * and `_onQChange`, and a change in the watched models brings it back to repaint. Each paint
 * stores the marker table that hit testing, hover texts and accessible parts use until the next
 * one. A press selects a band, moves report interim values, and finishDrag() reports the last one
 * as final. Screen reader announcements are held back during a drag and gathered into one queued
 * call.
 */
#include "app/ui/equalizer/equalizer_curve.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "app/filters/response_state.h"
#include "app/measure/measurement_overlays.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/store/mode_model.h"
#include "app/ui/bilingual.h"
#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/curve_text.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {
// Squared, so that bandAt() can compare distances without a square root.
constexpr qreal kReachSquared =
    EqualizerCurvePainter::kMarkerRadius * EqualizerCurvePainter::kMarkerRadius;
// Below this size the plot has no extent and the pointer maps to no value.
constexpr qreal kMinimumWidth = CurveGeometry::kLeft + CurveGeometry::kRightMargin;
constexpr qreal kMinimumHeight = CurveGeometry::kTop + CurveGeometry::kBottomMargin;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
}  // namespace

EqualizerCurve::EqualizerCurve(Equalizer& equalizer, CrossOver& crossOver,
                               const ResponseState& response, BandChange onBandChange,
                               QChange onQChange, QWidget* parent)
    : QWidget(parent),
      _equalizer(equalizer),
      _response(response),
      _onBandChange(std::move(onBandChange)),
      _onQChange(std::move(onQChange)) {
  // Without tracking, Qt sends move events only while a button is down, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Any band, slope, channel or data change can move a marker or the curve.
  watch(equalizer, this, [this] {
    overlayChanged();
    announceFocusedBand();
  });
  watch(crossOver, this, [this] { overlayChanged(); });
}

void EqualizerCurve::showOverlays(MeasurementOverlays& overlays) {
  // Only the address is kept, so the object must stay alive for as long as this widget uses it.
  _overlays = &overlays;
  watch(overlays, this, [this] { overlayChanged(); });
  overlayChanged();
}

void EqualizerCurve::overlayChanged() {
  // The sums are redone in overlay() at the next paint, so several changes before it cost one
  // recalculation.
  _overlayStale = true;
  update();
}

// Returns null when the current channel has no overlay; the stale flag then stays as it is, and a
// pending recalculation is still made once there is something to show. Otherwise the result points
// to a member that later calls reuse.
const CurveOverlay* EqualizerCurve::overlay() {
  const MeasurementOverlays::Overlay* shown =
      _overlays != nullptr ? _overlays->of(_equalizer.currentChannel()) : nullptr;
  if (shown == nullptr) {
    return nullptr;
  }
  if (!_overlayStale) {
    return &_overlay;
  }
  _overlayStale = false;
  // One add per point: the equalizer's response is kept current by the page.
  _predictedDb.assign(ResponseState::kPointCount, 0.0);
  const std::vector<FrequencyLevel>& response = _response.freqGainPairs();
  // A suggestion is previewed with its own bands in place of the present ones, so only the two
  // pass filters are taken from the current response. At one point, -3 dB measured, +4 suggested,
  // -1 high pass and 0 low pass predict 0 dB.
  if (shown->suggestion) {
    const std::vector<double> highPass = _response.slotLevelDb(ResponseState::kHighPassSlot);
    const std::vector<double> lowPass = _response.slotLevelDb(ResponseState::kLowPassSlot);
    for (std::size_t i = 0; i < _predictedDb.size(); ++i) {
      _predictedDb[i] =
          shown->shown.levels()[i] + shown->suggestedBandsDb[i] + highPass[i] + lowPass[i];
    }
  } else {
    for (std::size_t i = 0; i < _predictedDb.size(); ++i) {
      _predictedDb[i] = shown->shown.levels()[i] + response[i].levelDb;
    }
  }
  _overlay.measurementDb = shown->shown.levels();
  _overlay.targetDb = shown->target.levels();
  _overlay.predictedDb = _predictedDb;
  _overlay.suggestedBands.clear();
  if (shown->suggestion) {
    // `usedBands` holds indices into `bands`, and the index is carried along as the band number.
    // The cast drops the fraction of the frequency: 99.9 Hz becomes 99.
    for (int band : shown->suggestion->usedBands) {
      const PeakBand& b = shown->suggestion->bands[static_cast<std::size_t>(band)];
      _overlay.suggestedBands.push_back({band, static_cast<int>(b.frequencyHz), b.q, b.gainDb});
    }
  }
  _overlay.keptBands.assign(shown->keptBands.begin(), shown->keptBands.end());
  return &_overlay;
}

bool EqualizerCurve::toggleKept(int band) {
  const int output = _equalizer.currentChannel();
  // False tells the callers that nothing was toggled: a Ctrl press then goes on as an ordinary
  // press, and the K key is passed to the base class.
  if (_overlays == nullptr || _overlays->of(output) == nullptr || band < 0) {
    return false;
  }
  _overlays->setKept(output, band, !_overlays->kept(output, band));
  return true;
}

// Works on the markers of the last paint, so the hit matches what is on screen, and finds nothing
// before the first one. A point exactly on the rim counts, and where markers overlap the first in
// the table wins.
int EqualizerCurve::bandAt(QPointF point) const {
  for (const CurveMarker& marker : _markers) {
    const QPointF offset = point - marker.centre;
    if (QPointF::dotProduct(offset, offset) <= kReachSquared) {
      return marker.band;
    }
  }
  return -1;
}

QString EqualizerCurve::accessibleText() const {
  return tr2(QStringLiteral("Equalizer response"), QStringLiteral("均衡响应曲线"));
}

QString EqualizerCurve::accessibleValue() const {
  // The hovered marker takes precedence over the focused band, in the same order as in
  // labelledBand().
  if (const CurveMarker* hovered = markerOf(_hoveredBand)) {
    return EqualizerCurvePainter::hoverText(*hovered);
  }
  if (const CurveMarker* focused = hasFocus() ? markerOf(_focusedBand) : nullptr) {
    return bandDescription(*focused);
  }
  return {};
}

AccessiblePart EqualizerCurve::accessiblePart(int index) const {
  if (index < 0 || index >= accessiblePartCount()) {
    return {};
  }
  const CurveMarker& marker = _markers[static_cast<std::size_t>(index)];
  const qreal r = EqualizerCurvePainter::kMarkerRadius;
  const QRectF box(marker.centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
  // The box is widened to whole pixels, so no part of the marker falls outside it.
  return {QAccessible::Graphic, bandDescription(marker), box.toAlignedRect()};
}

// Bands count from 0 inside and from 1 in the text: band 0 with 6 dB, 1000 Hz and Q 2.25 reads
// "Band 1, 6.0 dB, 1000 Hz, Q 2.25".
QString EqualizerCurve::bandDescription(const CurveMarker& marker) {
  const QString number = QString::number(marker.band + 1);
  const QString gain = curve_text::decimalText(marker.gainDb) + " dB";
  const QString frequency = QString::number(marker.frequencyHz) + " Hz";
  const QString q = "Q " + curve_text::decimalText(marker.q);
  return tr2("Band " + number + ", " + gain + ", " + frequency + ", " + q,
             "第" + number + "段，" + gain + "，" + frequency + "，" + q);
}

void EqualizerCurve::setFocusedBand(int band) {
  // A press on empty ground arrives here as -1 and leaves the focused band unchanged.
  if (band < 0 || band >= kBandCount || band == _focusedBand) {
    return;
  }
  _focusedBand = band;
  update();
  announceFocusedBand();
}

void EqualizerCurve::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const EqualizerCurvePainter curvePainter(shownBands(), _response.freqGainPairs(), labelledBand(),
                                           hasFocus() ? _focusedBand : -1, overlay());
  _markers = curvePainter.paint(painter, QSizeF(size()), _backdrop);
}

void EqualizerCurve::resizeEvent(QResizeEvent* event) {
  _backdrop.clear();
  QWidget::resizeEvent(event);
}

void EqualizerCurve::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  const int band = bandAt(event->position());
  if (event->modifiers().testFlag(Qt::ControlModifier) && band != -1 && toggleKept(band)) {
    _selectedBand = -1;
    setFocusedBand(band);
    return;
  }
  // A disabled band can take the focus but cannot be dragged. The selection is set before
  // setFocusedBand(), so that the announcement of a grabbed band waits for finishDrag().
  _selectedBand = (band != -1 && _equalizer.enabled(band)) ? band : -1;
  _dragMoved = false;
  setFocusedBand(band);
}

void EqualizerCurve::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    dragTo(event->position());
  } else {
    finishDrag();  // the release went elsewhere
    hover(event->position());
  }
}

void EqualizerCurve::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    finishDrag();
  }
}

// Several events can end one drag: release, a move without the button, loss of focus, hiding or
// deactivation of the window. Taking the band out of `_selectedBand` first makes a second call,
// even one from within the callback, do nothing. A press without a move reports no change but is
// still announced.
void EqualizerCurve::finishDrag() {
  if (_selectedBand == -1) {
    return;
  }
  const int band = std::exchange(_selectedBand, -1);
  // The report itself announces nothing; the one announcement of the press (the band grabbed,
  // and where a drag took it) follows it.
  if (std::exchange(_dragMoved, false) && _onBandChange) {
    _reportingDrag = true;
    // The last argument marks the value as final; dragTo() sends false for the steps on the way.
    _onBandChange(band, _dragGainDb, _dragFrequencyHz, true);
    _reportingDrag = false;
  }
  announceFocusedBand();
}

void EqualizerCurve::leaveEvent(QEvent* event) {
  setHoveredBand(-1);
  QWidget::leaveEvent(event);
}

void EqualizerCurve::wheelEvent(QWheelEvent* event) {
  const int band = bandAt(event->position());
  // An ignored wheel event goes on to the parent widget, which happens away from markers, on
  // disabled bands and during a drag.
  if (band == -1 || !_equalizer.enabled(band) || _selectedBand != -1) {
    event->ignore();
    return;
  }
  const QPoint angle = event->angleDelta();
  // Some platforms turn a vertical wheel with Shift into a horizontal one.
  _wheelRemainder += angle.y() != 0 ? angle.y() : angle.x();
  // Fine-grained wheels send parts of a notch, which add up: three deltas of 50 make 150, giving
  // one notch with 30 left over. Division truncates towards zero, so both directions behave alike.
  const int notches = _wheelRemainder / kWheelNotch;
  _wheelRemainder -= notches * kWheelNotch;
  if (notches != 0) {
    nudge(band, notches, event->modifiers().testFlag(Qt::ShiftModifier));
  }
  event->accept();
}

std::vector<CurveBand> EqualizerCurve::shownBands() const {
  const int output = _equalizer.currentChannel();
  std::vector<CurveBand> bands;
  bands.reserve(kBandCount);
  for (int band = 0; band < kBandCount; ++band) {
    bands.push_back({band, _equalizer.frequencyHz(output, band), _equalizer.qValue(output, band),
                     _equalizer.gainDb(output, band)});
  }
  return bands;
}

void EqualizerCurve::hover(QPointF point) { setHoveredBand(bandAt(point)); }

void EqualizerCurve::setHoveredBand(int band) {
  if (band == _hoveredBand) {
    return;
  }
  _hoveredBand = band;
  update();
}

void EqualizerCurve::dragTo(QPointF point) {
  // The size check keeps the conversions below from dividing by zero. Their results are not
  // limited to the axes: a pointer above the plot reports more than +10 dB.
  if (_selectedBand == -1 || !laidOut()) {
    return;
  }
  const CurveGeometry geometry{QSizeF(size())};
  _dragGainDb = geometry.gainDbAt(point.y());
  _dragFrequencyHz = geometry.frequencyHzAt(point.x());
  _dragMoved = true;
  if (_onBandChange) {
    _onBandChange(_selectedBand, _dragGainDb, _dragFrequencyHz, false);
  }
}

void EqualizerCurve::nudge(int band, int notches, bool q) {
  // The step is added to the model's current value, and the sum is passed on without limiting it
  // here.
  const int output = _equalizer.currentChannel();
  if (q) {
    if (_onQChange) {
      _onQChange(band, _equalizer.qValue(output, band) + notches * kWheelQStep);
    }
  } else if (_onBandChange) {
    _onBandChange(band, _equalizer.gainDb(output, band) + notches * kWheelGainStepDb,
                  _equalizer.frequencyHz(output, band), true);
  }
}

void EqualizerCurve::keyPressEvent(QKeyEvent* event) {
  bool handled = true;
  switch (event->key()) {
    case Qt::Key_Up:
      handled = stepFocused(1, 0);
      break;
    case Qt::Key_Down:
      handled = stepFocused(-1, 0);
      break;
    case Qt::Key_Right:
      handled = stepFocused(0, 1);
      break;
    case Qt::Key_Left:
      handled = stepFocused(0, -1);
      break;
    case Qt::Key_PageDown:
      setFocusedBand((_focusedBand + 1) % kBandCount);
      break;
    case Qt::Key_PageUp:
      // Adding kBandCount - 1 instead of subtracting 1 keeps the operand from going negative, so
      // band 0 wraps to the last band.
      setFocusedBand((_focusedBand + kBandCount - 1) % kBandCount);
      break;
    case Qt::Key_K:
      handled = toggleKept(_focusedBand);
      break;
    default:
      handled = false;
  }
  if (handled) {
    event->accept();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void EqualizerCurve::focusInEvent(QFocusEvent* event) {
  // Taking the focus announces the chart with its description already; telling the description
  // again would read the band twice.
  update();
  QWidget::focusInEvent(event);
}

void EqualizerCurve::focusOutEvent(QFocusEvent* event) {
  finishDrag();
  update();
  QWidget::focusOutEvent(event);
}

void EqualizerCurve::hideEvent(QHideEvent* event) {
  finishDrag();
  QWidget::hideEvent(event);
}

void EqualizerCurve::changeEvent(QEvent* event) {
  // Deactivating the window can take the release event elsewhere, so the drag ends here.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    finishDrag();
  }
  QWidget::changeEvent(event);
}

bool EqualizerCurve::stepFocused(int gainSteps, int frequencySteps) {
  const int band = _focusedBand;
  // A disabled band or a running drag leaves the key unhandled, and keyPressEvent() hands it to
  // the base class.
  if (!_equalizer.enabled(band) || _selectedBand != -1) {
    return false;
  }
  const int output = _equalizer.currentChannel();
  // Gain moves by equal steps, frequency by equal ratios: 1/24 octave up from 1000 Hz is 1029.3,
  // rounded to 1029.
  const double gainDb = _equalizer.gainDb(output, band) + gainSteps * kKeyGainStepDb;
  const int frequencyHz = _equalizer.frequencyHz(output, band);
  int movedHz =
      static_cast<int>(std::lround(frequencyHz * std::exp2(frequencySteps * kKeyOctaveStep)));
  // One key press always moves at least one hertz, also where 1/24 octave is less than that.
  if (frequencySteps != 0 && movedHz == frequencyHz) {
    // At 10 Hz a step up gives 10.29, which rounds back to 10; adding the step's sign makes it 11.
    movedHz += frequencySteps;
  }
  if (_onBandChange) {
    _onBandChange(band, gainDb, movedHz, true);
  }
  return true;
}

// Searches by band number, giving null for -1 or before the first paint. The pointer is good only
// until the next paint replaces the table.
const CurveMarker* EqualizerCurve::markerOf(int band) const {
  for (const CurveMarker& marker : _markers) {
    if (marker.band == band) {
      return &marker;
    }
  }
  return nullptr;
}

int EqualizerCurve::labelledBand() const {
  if (_hoveredBand != -1) {
    return _hoveredBand;
  }
  return hasFocus() ? _focusedBand : -1;
}

// The exchange stands last in the condition so that the flag is set only when nothing else holds
// the announcement back. While it is set, further calls return at once, since a queued one is
// pending.
void EqualizerCurve::announceFocusedBand() {
  // A press on a marker announces when it ends, not each step of its drag on the way.
  if (!hasFocus() || _reportingDrag || _selectedBand != -1 ||
      std::exchange(_announcementDue, true)) {
    return;
  }
  // One change can move the model several times (gain, then the filter it feeds): the
  // announcement waits for the event to be handled and then tells the result once.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before announcing, so that a change made from then on can queue another
        // announcement.
        _announcementDue = false;
        announceDescriptionChange(this);
      },
      Qt::QueuedConnection);
}

QString EqualizerCurve::accessibleDescription() const {
  if (!hasFocus() || _focusedBand < 0) {
    return {};
  }
  // The marker table is that of the last paint; the description reads the model's values now.
  const int output = _equalizer.currentChannel();
  // The centre stays empty because bandDescription() does not read it.
  const CurveMarker now{_focusedBand,
                        {},
                        _equalizer.gainDb(output, _focusedBand),
                        _equalizer.frequencyHz(output, _focusedBand),
                        _equalizer.qValue(output, _focusedBand)};
  return bandDescription(now);
}

bool EqualizerCurve::laidOut() const {
  // Strictly greater: at exactly the margins' size the plot's extent is zero, and the inverse
  // mappings would divide by it.
  return width() > kMinimumWidth && height() > kMinimumHeight;
}

}  // namespace orlivo
