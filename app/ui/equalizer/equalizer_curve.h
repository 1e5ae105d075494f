#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/equalizer/curve_backdrop.h"
#include "app/ui/equalizer/equalizer_curve_painter.h"

namespace orlivo {

class CrossOver;
class Equalizer;
class MeasurementOverlays;
class ResponseState;

// The equalizer response chart: the selected output's combined response (read from the response
// state at every paint), one numbered marker per band (read from the equalizer model) and the
// values of the band under the pointer. Dragging an enabled band's marker reports the wished gain
// and frequency through the band-change callback; the caller updates the models and the response,
// whose notifications repaint the chart.
class EqualizerCurve : public QWidget, public AccessibleControl {
  Q_OBJECT

 public:
  // (band 0..35, gain dB, frequency Hz, send): send is false on every move of a drag and true once
  // when it ends. Values are not limited; the caller rounds and limits them.
  using BandChange = std::function<void(int band, double gainDb, int frequencyHz, bool send)>;
  // (band 0..35, Q): the wheel with Shift over a marker. Not limited; the caller limits it.
  using QChange = std::function<void(int band, double q)>;

  // The wheel over an enabled band's marker nudges its gain by kWheelGainStepDb per notch
  // (reported through onBandChange with send true, like the end of a drag), or with Shift its Q
  // by kWheelQStep (through onQChange).
  static constexpr double kWheelGainStepDb = 0.25;
  static constexpr double kWheelQStep = 0.1;
  // With the keyboard focus on the chart, the arrow keys move the focused band's marker: Up/Down
  // by kKeyGainStepDb, Left/Right by kKeyOctaveStep octave (reported with send true); Page
  // Up/Page Down focus the previous/next band. A press on a marker focuses its band.
  static constexpr double kKeyGainStepDb = 0.25;
  static constexpr double kKeyOctaveStep = 1.0 / 24.0;

  EqualizerCurve(Equalizer& equalizer, CrossOver& crossOver, const ResponseState& response,
                 BandChange onBandChange, QChange onQChange = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {700, 300}; }

  // Draws the shown output's measurement overlay from `overlays` (which must outlive the chart):
  // the measurement, the target and the predicted result (the measurement plus the equalizer and
  // crossover, or plus a previewed suggestion). With an overlay, Ctrl+click on a marker (or K
  // for the focused band) keeps that band out of a suggestion, or lets it in again.
  void showOverlays(MeasurementOverlays& overlays);
  // The overlay as the next paint draws it; none when the shown output has no measurement.
  const CurveOverlay* overlay();

  // The band being dragged, -1 for none.
  int selectedBand() const { return _selectedBand; }
  // The band whose values are shown, -1 for none.
  int hoveredBand() const { return _hoveredBand; }
  // The band the arrow keys move, 0..35 (shown with a ring and its values while the chart has the
  // keyboard focus).
  int focusedBand() const { return _focusedBand; }
  void setFocusedBand(int band);
  // Where the last paint put the markers, in ascending frequency.
  const MarkerTable& markers() const { return _markers; }
  // The first marker of the last paint within reach (6 pixels) of `point`, or -1.
  int bandAt(QPointF point) const;

  QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
  QString accessibleText() const override;
  // The values of the hovered band, or else of the focused band while the chart has the focus.
  QString accessibleValue() const override;
  // The focused band's values while the chart has the focus; told again when a key or the end of
  // a drag changes them.
  QString accessibleDescription() const override;
  // "Band 4, 6.0 dB, 1000 Hz, Q 0.7", as assistive technology announces the focused band.
  static QString bandDescription(const CurveMarker& marker);
  // The markers of the last paint, each described as bandDescription does.
  int accessiblePartCount() const override { return static_cast<int>(_markers.size()); }
  AccessiblePart accessiblePart(int index) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::vector<CurveBand> shownBands() const;
  void hover(QPointF point);
  void setHoveredBand(int band);
  void dragTo(QPointF point);
  // Ends a drag as its release does: the last position is reported once, to be sent, and the
  // chart takes the wheel and the keys again. Also for a drag whose release never comes (the
  // window deactivated, the focus or the mouse taken by another window, the page hidden).
  void finishDrag();
  bool laidOut() const;
  void nudge(int band, int notches, bool q);
  // Moves the focused band's marker by whole key steps; false when the band cannot move.
  bool stepFocused(int gainSteps, int frequencySteps);
  const CurveMarker* markerOf(int band) const;
  // The band whose values the chart labels: the hovered one, else the focused one with focus.
  int labelledBand() const;
  // Tells assistive technology the focused band's values, when the chart has the focus.
  void announceFocusedBand();
  // Keeps the band out of a suggestion or lets it in again; false without an overlay.
  bool toggleKept(int band);
  // The overlay curves follow the overlay and the equalizer, recomputed at the next paint.
  void overlayChanged();

  Equalizer& _equalizer;
  const ResponseState& _response;
  BandChange _onBandChange;
  QChange _onQChange;
  CurveBackdrop _backdrop;
  MarkerTable _markers;
  int _selectedBand = -1;
  int _hoveredBand = -1;
  int _focusedBand = 0;
  // Whether the current drag moved, so a press and release in place (a tap) changes nothing.
  bool _dragMoved = false;
  // While the end of a drag is being reported: its announcement comes after.
  bool _reportingDrag = false;
  // An announcement of the focused band is waiting for the current event to end.
  bool _announcementDue = false;
  double _dragGainDb = 0.0;
  int _dragFrequencyHz = 20;
  // Wheel turn (eighths of a degree) short of a whole notch, from fine-grained wheels.
  int _wheelRemainder = 0;
  MeasurementOverlays* _overlays = nullptr;
  bool _overlayStale = true;
  std::vector<double> _predictedDb;
  CurveOverlay _overlay;
};

}  // namespace orlivo
