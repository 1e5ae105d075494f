#pragma once

#include <QPoint>
#include <memory>
#include <utility>
#include <vector>

#include "app/filters/response_state.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/store/data_center.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {

// One EqualizerCurve of 745 x 455 on the screen, showing output 0, its band changes recorded.
// The 36 bands are spread one every 1/12 decade with gains between -6 and +6 dB, so every
// marker stands apart from the others unless a test moves it.
class CurveTest : public UiTest {
 public:
  // One call of the band-change callback.
  struct Change {
    int band;
    double gainDb;
    int frequencyHz;
    bool send;
  };

 protected:
  static constexpr int kWidth = 745;
  static constexpr int kHeight = 455;

  CurveTest();

  // Writes a band of output 0 straight into the working copy and notifies, as a data load does.
  void setBand(int band, int frequencyHz, double gainDb, double q = 1.0);
  // Paints the chart now, so the marker table describes the bands as they are.
  void paint();
  // The marker of `band` in the last paint.
  const CurveMarker& markerOf(int band) const;
  // The pixel nearest to the marker of `band`.
  QPoint pointOf(int band) const;
  // Left-button press, moves through `path`, release, all as mouse events on the chart.
  void drag(QPoint from, const std::vector<QPoint>& path);
  // Turns the wheel over `point` of the chart by `angle` eighths of a degree (120 = one notch
  // away from the user).
  void turnWheelAt(QPoint point, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  Equalizer& equalizer = the<Equalizer>();
  CrossOver& crossOver = the<CrossOver>();
  ResponseState& response = the<ResponseState>();
  DataCenter& store = the<DataCenter>();
  std::vector<Change> changes;
  // Calls of the Q callback: band and Q.
  std::vector<std::pair<int, double>> qChanges;
  std::function<void(int, double, int, bool)> onChange;
  std::unique_ptr<EqualizerCurve> curve;
};

}  // namespace orlivo::testkit
