/*
 * Sets up the chart under test and turns short calls into band data and mouse or wheel events. The
 * constructor fills the bands and the response before it builds the chart, whose two callbacks
 * record what it reports. Markers are looked up in the table of the last paint, so a test that
 * moves a band calls paint() before asking where it is.
 */
#include "tests/ui_equalizer/curve_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "tests/support/the.h"

namespace orlivo::testkit {

CurveTest::CurveTest() {
  for (int band = 0; band < kBandCount; ++band) {
    const int frequencyHz = static_cast<int>(std::lround(20.0 * std::pow(10.0, (band + 0.5) / 12)));
    // Gain is stored in hundredths of a dB and Q in tenths. Band 0 gets 22 Hz, -6 dB and Q 1.0.
    store.activeMode.eqBands[0][band] = {1, 300 * (band % 5 - 2), frequencyHz, 10};
  }
  response.initFilters(the<DataCenter>().activeMode, 0);
  curve = std::make_unique<EqualizerCurve>(
      equalizer, crossOver, response,
      [this](int band, double gainDb, int frequencyHz, bool send) {
        changes.push_back({band, gainDb, frequencyHz, send});
        // Calling an empty std::function would throw; most tests set none.
        if (onChange) {
          onChange(band, gainDb, frequencyHz, send);
        }
      },
      [this](int band, double q) {
        qChanges.push_back({band, q});
      });
  curve->resize(kWidth, kHeight);
  showAndWait(curve.get());
  paint();
}

// Leaves the response as it was; only the band data changes.
void CurveTest::setBand(int band, int frequencyHz, double gainDb, double q) {
  store.activeMode.eqBands[0][band] = {1, static_cast<int>(std::lround(gainDb * 100)), frequencyHz,
                                       static_cast<int>(std::lround(q * 10))};
  equalizer.notify();
}

void CurveTest::paint() { curve->grab(); }

const CurveMarker& CurveTest::markerOf(int band) const {
  for (const CurveMarker& marker : curve->markers()) {
    if (marker.band == band) {
      return marker;
    }
  }
  // This failure does not end the test, so some marker must still be returned.
  ADD_FAILURE() << "no marker for band " << band;
  return curve->markers().front();
}

QPoint CurveTest::pointOf(int band) const { return markerOf(band).centre.toPoint(); }

void CurveTest::drag(QPoint from, const std::vector<QPoint>& path) {
  QTest::mousePress(curve.get(), Qt::LeftButton, Qt::NoModifier, from);
  for (QPoint point : path) {
    QTest::mouseMove(curve.get(), point);
  }
  // An empty path makes a tap: press and release at one point.
  QTest::mouseRelease(curve.get(), Qt::LeftButton, Qt::NoModifier,
                      path.empty() ? from : path.back());
}

void CurveTest::turnWheelAt(QPoint point, int angle, Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(point, curve->mapToGlobal(point), QPoint(0, 0), QPoint(0, angle), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(curve.get(), &event);
}

}  // namespace orlivo::testkit
