// Pointing at and dragging the markers of the equalizer chart with real mouse events.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "app/ui/equalizer/curve_geometry.h"
#include "tests/support/the.h"
#include "tests/ui/support/heard_announcements.h"
#include "tests/ui_equalizer/curve_fixture.h"

namespace orlivo::testkit {
namespace {

// Squared, so it compares directly with 36, the square of the 6 pixel reach of a marker.
double distanceSquared(QPointF a, QPointF b) {
  const QPointF d = a - b;
  return QPointF::dotProduct(d, d);
}

TEST_F(CurveTest, MarkerOfA1000HzPlus6DbBandSitsWhereTheMappingPutsIt) {
  setBand(5, 1000, 6.0);
  paint();
  const CurveMarker& marker = markerOf(5);
  // The axis spreads the three decades from 20 Hz to 20 kHz over 700 pixels, starting at x = 25;
  // the first 3 is log10(1000).
  EXPECT_NEAR(marker.centre.x(), 25 + 700 * (3 - std::log10(20.0)) / 3, 1e-9);
  EXPECT_NEAR(marker.centre.x(), 421.5, 0.1);
  // The plot has 10 pixels per dB below +10 dB at y = 30, so +6 dB lies at 30 + 4 * 10 = 70.
  EXPECT_DOUBLE_EQ(marker.centre.y(), 70.0);
  EXPECT_EQ(marker.frequencyHz, 1000);
  EXPECT_DOUBLE_EQ(marker.gainDb, 6.0);
}

// Swaps the ends of the range: with band 0 gone to 15 kHz, the lowest of the rest is band 1 at 27
// Hz, so band 35 at 25 Hz must come first. A table in band order would fail.
TEST_F(CurveTest, MarkerTableIsInAscendingFrequency) {
  setBand(0, 15000, 0.0);
  setBand(35, 25, 0.0);
  paint();
  const MarkerTable& markers = curve->markers();
  ASSERT_EQ(markers.size(), 36u);
  EXPECT_TRUE(std::is_sorted(
      markers.begin(), markers.end(),
      [](const CurveMarker& a, const CurveMarker& b) { return a.frequencyHz < b.frequencyHz; }));
  EXPECT_EQ(markers.front().band, 35);
}

// The offset (5, 5) is 7.07 pixels away, so a square reach of 6 pixels would wrongly catch it. The
// starting point is rounded to a whole pixel, but even half a pixel off on both axes leaves 4.5 *
// 4.5 * 2 = 40.5, above 36.
TEST_F(CurveTest, PressSevenPixelsFromEveryMarkerSelectsNothing) {
  const QPoint offsets[] = {{7, 0}, {-7, 0}, {0, 7}, {0, -7}, {5, 5}};
  for (int band : {0, 9, 17, 30}) {
    for (QPoint offset : offsets) {
      const QPoint press = pointOf(band) + offset;
      for (const CurveMarker& marker : curve->markers()) {
        // Checks the neighbours too, since a press that missed this marker but hit another would
        // also report a change.
        ASSERT_GT(distanceSquared(press, marker.centre), 36.0) << band;
      }
      drag(press, {press + QPoint(0, -40), press + QPoint(30, -60)});
      EXPECT_TRUE(changes.empty())
          << "band " << band << " offset " << offset.x() << "," << offset.y();
    }
  }
}

// At 1000 and 1030 Hz the markers are 3 pixels apart, so a press between them reaches both.
// Running the pair both ways round shows that frequency decides, not the band number. At +8 dB
// they lie 20 pixels above the highest of the other bands, which therefore cannot be picked.
TEST_F(CurveTest, OfTwoMarkersWithinReachThePressTakesTheLowerFrequency) {
  struct Pair {
    int lowBand;
    int highBand;
  };
  for (Pair pair : {Pair{20, 7}, Pair{7, 20}}) {
    changes.clear();
    setBand(pair.lowBand, 1000, 8.0);
    setBand(pair.highBand, 1030, 8.0);
    paint();
    const QPointF between = (markerOf(pair.lowBand).centre + markerOf(pair.highBand).centre) / 2;
    const QPoint press = between.toPoint();
    ASSERT_LE(distanceSquared(press, markerOf(pair.lowBand).centre), 36.0);
    ASSERT_LE(distanceSquared(press, markerOf(pair.highBand).centre), 36.0);
    drag(press, {press + QPoint(0, 20)});
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().band, pair.lowBand);
  }
}

// Three moves give three reports without send, and the release repeats the last values with send
// set, four in all. The press itself reports nothing. The chart hands on raw values: y = -20 is 15
// dB and x = 10 is about 17 Hz, and limiting them is left to the receiver of the callback.
TEST_F(CurveTest, DragReportsUnlimitedValuesOnEveryMoveThenOnceMoreWithSendOnRelease) {
  const QPoint start = pointOf(3);
  const std::vector<QPoint> path{start + QPoint(40, 0), {start.x() + 40, -20}, {10, -20}};
  drag(start, path);
  ASSERT_EQ(changes.size(), 4u);
  const CurveGeometry geometry(QSizeF(kWidth, kHeight));
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(changes[i].band, 3);
    EXPECT_FALSE(changes[i].send);
    // The values are those of the pointer's own pixel, without the small offset between the press
    // and the marker's exact centre.
    EXPECT_DOUBLE_EQ(changes[i].gainDb, geometry.gainDbAt(path[i].y()));
    EXPECT_EQ(changes[i].frequencyHz, geometry.frequencyHzAt(path[i].x()));
  }
  EXPECT_GT(changes[1].gainDb, 10.0);     // above the top of the plot
  EXPECT_LT(changes[2].frequencyHz, 20);  // left of the level axis
  EXPECT_TRUE(changes[3].send);
  EXPECT_EQ(changes[3].gainDb, changes[2].gainDb);
  EXPECT_EQ(changes[3].frequencyHz, changes[2].frequencyHz);
  EXPECT_EQ(curve->selectedBand(), -1);
}

TEST_F(CurveTest, TapOnAMarkerChangesNothing) {
  drag(pointOf(3), {});
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(curve->selectedBand(), -1);
}

// The bands a 31 band processor lacks are spread over the range, not the last five. They still
// answer to the pointer, but a drag on them reports nothing.
TEST_F(CurveTest, BandsMissingOnA31BandProcessorShowTheirValuesButCannotBeDragged) {
  store.eqBandCount = 31;
  for (int band : {1, 8, 15, 29, 30}) {
    const QPoint at = pointOf(band);
    QTest::mouseMove(curve.get(), at);
    EXPECT_EQ(curve->hoveredBand(), band);
    EXPECT_EQ(curve->accessibleValue(), EqualizerCurvePainter::hoverText(markerOf(band)));
    drag(at, {at + QPoint(0, -30), at + QPoint(20, -50)});
    EXPECT_TRUE(changes.empty()) << band;
  }
  // Band 2 exists on both processors: one move and the release make two reports, which shows that
  // the chart as a whole still accepts drags.
  drag(pointOf(2), {pointOf(2) + QPoint(0, -30)});
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(CurveTest, HoverShowsTheBandUnderThePointerUntilItLeavesTheMarkers) {
  // Without the keyboard focus: a focused chart labels its focused band instead.
  curve->clearFocus();
  setBand(5, 1000, 6.0, 0.7);
  paint();
  // (3, 3) is 4.2 pixels from the marker and within reach; the 9 pixels of the second move are
  // not.
  QTest::mouseMove(curve.get(), pointOf(5) + QPoint(3, 3));
  EXPECT_EQ(curve->hoveredBand(), 5);
  // Gain, frequency and Q, in this order.
  EXPECT_EQ(curve->accessibleValue(), QStringLiteral("6.0 1000 0.7"));
  QTest::mouseMove(curve.get(), pointOf(5) + QPoint(0, 9));
  EXPECT_EQ(curve->hoveredBand(), -1);
  EXPECT_TRUE(curve->accessibleValue().isEmpty());
}

// The page's side of a drag: round and limit, update the model without sending while moving,
// send on release, and bring the response up to date.
void wireLikeThePage(CurveTest::Change change, Equalizer& equalizer, ResponseState& response) {
  // Rounds to steps of 0.25 dB and then limits: 6.13 becomes 6.25, and 12.5 becomes 10.
  const double gainDb = std::clamp(std::round(change.gainDb / 0.25) * 0.25, -30.0, 10.0);
  const int frequencyHz = std::clamp(change.frequencyHz, 20, 20000);
  const OutputList outputs = equalizer.editedChannels();
  equalizer.setGain(outputs, change.band, gainDb, change.send);
  equalizer.setFrequency(outputs, change.band, frequencyHz, change.send);
  equalizer.linkedSend();
  // The filter takes frequency before gain, the reverse of the callback. A drag carries no Q, so
  // the current one is read from the model.
  response.changePeekFilter(change.band, frequencyHz, gainDb,
                            the<Equalizer>().currentQValue(change.band));
}

// Follows a drag through to the model and the frames. The last point (5, -15) stands for 14.5 dB
// and 16 Hz, which the wiring limits to 10 dB and 20 Hz.
TEST_F(CurveTest, DraggingBand3AboveAndLeftOfThePlotSetsTenDbAnd20HzAndSendsOnRelease) {
  onChange = [this](int band, double gainDb, int frequencyHz, bool send) {
    wireLikeThePage({band, gainDb, frequencyHz, send}, equalizer, response);
  };
  const QPoint start = pointOf(3);
  QTest::mousePress(curve.get(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(curve.get(), {start.x() + 30, 5});
  QTest::mouseMove(curve.get(), {5, -15});
  // A full second, so that a message merely delayed by a timer would show up as well.
  scheduler.advance(1000);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(equalizer.gainDb(0, 3), 10.0);
  EXPECT_EQ(equalizer.frequencyHz(0, 3), 20);

  QTest::mouseRelease(curve.get(), Qt::LeftButton, Qt::NoModifier, {5, -15});
  scheduler.advance(100);
  ASSERT_EQ(transport.frames.size(), 2u);
  EXPECT_EQ(transport.frames[0].at(1), 0xE0);  // gain
  EXPECT_EQ(transport.frames[1].at(1), 0xE2);  // frequency
  // Nothing may trail behind the two messages of the release.
  scheduler.advance(1000);
  EXPECT_EQ(transport.frames.size(), 2u);

  paint();
  // The top left corner of the plot, where 20 Hz and +10 dB meet.
  EXPECT_EQ(markerOf(3).centre, QPointF(25, 30));
  // The response follows: band 3's slot is +10 dB at 20 Hz.
  EXPECT_NEAR(response.slotLevelDb(3).front(), 10.0, 0.01);
}

// One notch of 120 is 0.25 dB, or 0.1 of Q with Shift. No onChange is set, so the band stays at
// 6.0 dB and each turn starts from there: two notches down give 5.5, not 5.75. Half notches add up
// until a whole one is reached.
TEST_F(CurveTest, WheelOverAMarkerNudgesGainOrWithShiftQAndReportsAsTheEndOfADrag) {
  setBand(5, 1000, 6.0, 0.7);
  paint();
  turnWheelAt(pointOf(5), 120);
  turnWheelAt(pointOf(5), -240);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].band, 5);
  EXPECT_DOUBLE_EQ(changes[0].gainDb, 6.25);
  EXPECT_EQ(changes[0].frequencyHz, 1000);
  EXPECT_TRUE(changes[0].send);
  EXPECT_DOUBLE_EQ(changes[1].gainDb, 5.5);

  turnWheelAt(pointOf(5), 60, Qt::ShiftModifier);  // half a notch: nothing yet
  EXPECT_TRUE(qChanges.empty());
  turnWheelAt(pointOf(5), 60, Qt::ShiftModifier);
  ASSERT_EQ(qChanges.size(), 1u);
  EXPECT_EQ(qChanges[0].first, 5);
  EXPECT_NEAR(qChanges[0].second, 0.8, 1e-9);
  // Turning with Shift must leave gain and frequency alone.
  EXPECT_EQ(changes.size(), 2u);
}

// Band 8 is missing on a 31 band processor. Band 9 is present, but the pointer is 8 pixels below
// its marker, outside the reach of 6.
TEST_F(CurveTest, WheelAwayFromMarkersOrOverADisabledBandChangesNothing) {
  store.eqBandCount = 31;
  turnWheelAt(pointOf(8), 120);
  turnWheelAt(pointOf(8), 120, Qt::ShiftModifier);
  turnWheelAt(pointOf(9) + QPoint(0, 8), 120);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(qChanges.empty());
}

TEST_F(CurveTest, AssistiveTechnologySeesAChartNamedInTheActiveLanguage) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(curve.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->role(), QAccessible::Chart);
  EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Equalizer response"));
  // The same node is asked again, so its name has to be looked up at each call rather than kept
  // from its creation.
  chooseLanguage("zh");
  EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("均衡响应曲线"));
}

TEST_F(CurveTest, EachMarkerIsAChildOfTheChartWhereItIsDrawn) {
  setBand(5, 1000, 6.0, 0.7);
  paint();
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(curve.get());
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->childCount(), static_cast<int>(curve->markers().size()));
  // The child that describes band 6, checking every child on the way.
  auto band6 = [node]() -> QAccessibleInterface* {
    QAccessibleInterface* found = nullptr;
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* marker = node->child(i);
      EXPECT_EQ(node->indexOfChild(marker), i);
      EXPECT_EQ(marker->parent(), node);
      if (marker->text(QAccessible::Name).startsWith("Band 6,")) {
        // Goes on after a match, so a second child for the same band is noticed.
        EXPECT_EQ(found, nullptr) << "one child a band";
        found = marker;
      }
    }
    return found;
  };
  QAccessibleInterface* marker = band6();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->text(QAccessible::Name), "Band 6, 6.0 dB, 1000 Hz, Q 0.7");
  // Where a pointer must go to drag it, in screen coordinates.
  const QPoint centre = curve->mapToGlobal(markerOf(5).centre.toPoint());
  // One pixel is allowed for rounding to whole pixels.
  EXPECT_LE((marker->rect().center() - centre).manhattanLength(), 1);

  // Four other bands lie between 1000 and 2000 Hz, so the marker's place in the frequency order
  // changes and the child has to be searched for again.
  setBand(5, 2000, -3.0, 0.7);
  paint();
  marker = band6();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->text(QAccessible::Name), "Band 6, -3.0 dB, 2000 Hz, Q 0.7")
      << "a part reads the marker as it is drawn now";
}

// The wiring makes each move change the model, so a chart that announced every change of its band
// would be heard more than once during this drag.
TEST_F(CurveTest, ADragIsAnnouncedOnceWhenItEndsAndEachKeyOnce) {
  onChange = [this](int band, double gainDb, int frequencyHz, bool send) {
    wireLikeThePage({band, gainDb, frequencyHz, send}, equalizer, response);
  };
  setBand(5, 1000, 6.0, 0.7);
  paint();
  focus(curve.get());
  curve->setFocusedBand(5);  // grabbing another band is a change of its own, announced
  // Starts listening after the focus changes above, which would otherwise be counted.
  testkit::HeardAnnouncements heard;
  const QPoint press = pointOf(5);
  drag(press, {press + QPoint(0, -10), press + QPoint(10, -20), press + QPoint(20, -30)});
  QCoreApplication::processEvents();
  EXPECT_EQ(heard.count(QAccessible::DescriptionChanged, curve.get()), 1)
      << "the end of the drag, not each step on the way";
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(curve.get());
  EXPECT_TRUE(node->text(QAccessible::Description).startsWith("Band 6, "));
  heard.clear();
  QTest::keyClick(curve.get(), Qt::Key_Up);
  QCoreApplication::processEvents();
  EXPECT_EQ(heard.count(QAccessible::DescriptionChanged, curve.get()), 1);
  EXPECT_EQ(heard.count(QAccessible::ValueChanged, curve.get()), 0)
      << "a chart has no number: the bridge would drop a value event";
}

// The callback is only recorded and the model stays at 1000 Hz and 6.0 dB, so each key is measured
// from the same start. Up and Down move 0.25 dB. Left gives 971.5 Hz, reported as 972.
TEST_F(CurveTest, ArrowKeysMoveTheFocusedMarkerAndReportLikeTheEndOfADrag) {
  setBand(5, 1000, 6.0, 0.7);
  paint();
  focus(curve.get());
  drag(pointOf(5), {});  // a tap focuses the band and changes nothing
  ASSERT_EQ(curve->focusedBand(), 5);
  ASSERT_TRUE(changes.empty());
  struct Case {
    Qt::Key key;
    double gainDb;
    int frequencyHz;
  };
  // 1000 Hz moved by 1/24 octave: 1000 * 2^(+-1/24) = 1029.3 and 971.5.
  for (Case c : {Case{Qt::Key_Up, 6.25, 1000}, Case{Qt::Key_Down, 5.75, 1000},
                 Case{Qt::Key_Right, 6.0, 1029}, Case{Qt::Key_Left, 6.0, 972}}) {
    changes.clear();
    QTest::keyClick(curve.get(), c.key);
    ASSERT_EQ(changes.size(), 1u) << c.key;
    EXPECT_EQ(changes[0].band, 5);
    EXPECT_DOUBLE_EQ(changes[0].gainDb, c.gainDb);
    EXPECT_EQ(changes[0].frequencyHz, c.frequencyHz);
    EXPECT_TRUE(changes[0].send);
  }
  // Where 1/24 octave is under a hertz, a key still moves one.
  setBand(5, 20, 0.0);
  changes.clear();
  QTest::keyClick(curve.get(), Qt::Key_Right);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].frequencyHz, 21);
}

// Page Up from band 0 wraps round to 35; two Page Downs then lead through 0 to 1. Band 1 is
// missing on a 31 band processor: it can hold the focus, yet the arrow keys report nothing for it.
TEST_F(CurveTest, PageKeysFocusTheNeighbouringBandsAndDisabledBandsDoNotMove) {
  focus(curve.get());
  curve->setFocusedBand(0);
  QTest::keyClick(curve.get(), Qt::Key_PageUp);
  EXPECT_EQ(curve->focusedBand(), 35);
  QTest::keyClick(curve.get(), Qt::Key_PageDown);
  QTest::keyClick(curve.get(), Qt::Key_PageDown);
  EXPECT_EQ(curve->focusedBand(), 1);
  store.eqBandCount = 31;
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
    QTest::keyClick(curve.get(), key);
  }
  EXPECT_TRUE(changes.empty());
}

TEST_F(CurveTest, FocusedMarkerIsRingedLabelledAndAnnounced) {
  setBand(5, 1000, 6.0, 0.7);
  paint();
  focus(curve.get());
  curve->setFocusedBand(5);
  // What assistive technology reads as the chart's value (the offscreen platform has no bridge
  // to watch the change events themselves).
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(curve.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(QAccessible::Value), "Band 6, 6.0 dB, 1000 Hz, Q 0.7");
  // Two pictures that differ in nothing but the focus; areas where they differ hold what the focus
  // adds.
  const QImage focused = render(curve.get());
  curve->clearFocus();
  const QImage unfocused = render(curve.get());
  EXPECT_TRUE(node->text(QAccessible::Value).isEmpty());
  // The label sits 12 pixels above the marker, the ring 9 pixels around it.
  const qreal ratio = focused.devicePixelRatio();
  // Takes an area in logical pixels, relative to the chart, and scales it to the device pixels of
  // the pictures.
  auto differs = [&](QRectF area) {
    const QRect pixels(QPointF(area.topLeft() * ratio).toPoint(),
                       QPointF(area.bottomRight() * ratio).toPoint());
    // Both corners belong to a QRect built from two points, hence the <= in the loops.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) {
        if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
          return true;
        }
      }
    }
    return false;
  };
  const QPointF centre = markerOf(5).centre;
  // A strip from 18 to 12 pixels above the centre.
  EXPECT_TRUE(differs(QRectF(centre - QPointF(20, 18), QSizeF(40, 6))));  // the label
  EXPECT_TRUE(differs(QRectF(centre + QPointF(8, -1), QSizeF(2, 2))));    // the ring
  chooseLanguage("zh");
  // The value is empty without the focus. No band is set again, so the chart must have remembered
  // band 5 while it was unfocused.
  focus(curve.get());
  EXPECT_EQ(node->text(QAccessible::Value), "第6段，6.0 dB，1000 Hz，Q 0.7");
}

}  // namespace
}  // namespace orlivo::testkit
