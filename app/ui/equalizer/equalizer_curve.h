#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/equalizer/curve_backdrop.h"
#include "app/ui/equalizer/equalizer_curve_painter.h"

namespace orlivo {

class CrossOver;
class Equalizer;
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

  EqualizerCurve(Equalizer& equalizer, CrossOver& crossOver, const ResponseState& response,
                 BandChange onBandChange, QChange onQChange = {}, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {700, 300}; }

  // The band being dragged, -1 for none.
  int selectedBand() const { return _selectedBand; }
  // The band whose values are shown, -1 for none.
  int hoveredBand() const { return _hoveredBand; }
  // Where the last paint put the markers, in ascending frequency.
  const MarkerTable& markers() const { return _markers; }
  // The first marker of the last paint within reach (6 pixels) of `point`, or -1.
  int bandAt(QPointF point) const;

  QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
  QString accessibleText() const override;
  QString accessibleValue() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<CurveBand> shownBands() const;
  void hover(QPointF point);
  void setHoveredBand(int band);
  void dragTo(QPointF point);
  bool laidOut() const;
  void nudge(int band, int notches, bool q);

  Equalizer& _equalizer;
  const ResponseState& _response;
  BandChange _onBandChange;
  QChange _onQChange;
  CurveBackdrop _backdrop;
  MarkerTable _markers;
  int _selectedBand = -1;
  int _hoveredBand = -1;
  // Whether the current drag moved, so a press and release in place (a tap) changes nothing.
  bool _dragMoved = false;
  double _dragGainDb = 0.0;
  int _dragFrequencyHz = 20;
  // Wheel turn (eighths of a degree) short of a whole notch, from fine-grained wheels.
  int _wheelRemainder = 0;
};

}  // namespace orlivo
