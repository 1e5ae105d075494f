// The equalizer page driven through real mouse and key events: the channel strip, the band boxes,
// the chart, the crossover groups and the reset dialog, and what reaches the models and the
// processor.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "app/model/edit_history.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/choice_drop_down.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/filter_box.h"
#include "app/ui/controls/frequency_box.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/q_value_box.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/equalizer/band_box_rows.h"
#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/equalizer/equalizer_reset_dialog.h"
#include "app/ui/equalizer/measurement_bar.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_icon_button.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/equalizer/pass_filter_group.h"
#include "app/ui/equalizer/slope_drop_down.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui_equalizer/page_fixture.h"

namespace orlivo::testkit {
namespace {

// The output number is added to this base: output 4's whole-channel message has code 0x44, output
// 5's 0x45. The band codes below are compared without an addition, so such a code alone tells
// neither the output nor the band.
constexpr int kEqualizerGainCode = 0x40;  // + output: the whole channel's gains
constexpr int kGainCode = 0xE0;           // one band's gain
constexpr int kFrequencyCode = 0xE2;      // one band's frequency

// Remembers which of the widgets it watches were painted.
class PaintRecorder : public QObject {
 public:
  // Only widgets in the list are watched; one created later paints without being noticed. A test
  // that relies on the record therefore also has to check that the set of widgets stayed the same.
  explicit PaintRecorder(const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
      widget->installEventFilter(this);
    }
  }
  // Returning false lets the paint go on to the widget, so recording does not suppress the
  // drawing. The cast holds because the filter is installed on widgets alone.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      painted.insert(static_cast<QWidget*>(watched));
    }
    return false;
  }
  // A set, so a widget painted several times counts once. It is public so that a test can clear it
  // and begin recording at a chosen moment.
  std::set<QWidget*> painted;
};

// The helpers go through tiles, buttons and fields instead of calling the models, so each test
// also covers the way from the event to the model. Output and band numbers count from 0.
class EqualizerPageTest : public PageTest {
 protected:
  // The outputs whose tiles are drawn as edited.
  std::vector<int> edited() const {
    // Collected in ascending order, so the tests can compare with a literal such as {4, 5} without
    // sorting.
    std::vector<int> outputs;
    for (int output = 0; output < OutputStrip::kOutputCount; ++output) {
      if (tileEdited(output)) {
        outputs.push_back(output);
      }
    }
    return outputs;
  }
  void selectOutput(int output) { click(page->strip()->column(output)->tile()); }
  // A toggle: each call flips the button, so what a call does depends on the presses before it.
  void pressLinked() { click(page->strip()->linkedButton()); }
  // One step up from the keyboard in a band's gain box: +0.25 dB.
  void stepGainUp(int band) {
    // The step lands on the output the boxes show at that moment, so a test must call selectOutput
    // first unless it means output 0.
    QWidget* field = page->bandBoxes()->gainBox(band)->field();
    focus(field);
    QTest::keyClick(field, Qt::Key_Up);
  }
};

TEST_F(EqualizerPageTest, UnlinkedOutput5IsTheOnlyHighlightedAndEditedOutput) {
  selectOutput(5);
  EXPECT_EQ(equalizer.currentChannel(), 5);
  EXPECT_EQ(edited(), std::vector<int>{5});
  EXPECT_FALSE(page->strip()->linkedButton()->isChecked());
  // The boxes and the chart show output 5.
  EXPECT_EQ(page->bandBoxes()->gainBox(12)->text(), "-6.00");
  EXPECT_EQ(page->bandBoxes()->frequencyBox(12)->text(), "1000");
  // The chart is painted before a marker is looked up, here and in the other tests that use marker
  // positions.
  paintChart();
  const QPoint marker = markerPoint(12);
  // A geometry built from the chart's own size gives the expected pixel independently of the
  // marker. One pixel of tolerance absorbs the rounding to whole points.
  const CurveGeometry geometry(QSizeF(page->curve()->size()));
  EXPECT_NEAR(marker.x(), geometry.xOf(1000), 1);
  EXPECT_NEAR(marker.y(), geometry.yOf(-6), 1);

  // From -6.00 one step of 0.25 gives -5.75. Output 4, the other half of the pair, must keep its 0
  // because the channels are not linked.
  stepGainUp(12);
  EXPECT_DOUBLE_EQ(equalizer.gainDb(5, 12), -5.75);
  EXPECT_DOUBLE_EQ(equalizer.gainDb(4, 12), 0.0);
  // Time in these tests moves only through the scheduler, so the delayed message is there after
  // this call and no real waiting is needed.
  scheduler.advance(100);
  EXPECT_EQ(sentCodes(), std::vector<int>{kGainCode});
  // The chart's response follows the edit: band 12's slot peaks at -5.75 dB.
  const std::vector<double> slot = response.slotLevelDb(12);
  EXPECT_NEAR(*std::min_element(slot.begin(), slot.end()), -5.75, 0.05);
}

TEST_F(EqualizerPageTest, LinkedOutput5HighlightsItsPairAndEditsBoth) {
  pressLinked();
  selectOutput(5);
  EXPECT_TRUE(equalizer.linked());
  EXPECT_TRUE(page->strip()->linkedButton()->isChecked());
  EXPECT_EQ(edited(), (std::vector<int>{4, 5}));

  // The first edit while linked does two things: it brings output 4 into line with output 5, then
  // steps band 2 from 4.50 to 4.75 on both. Output 4's band 7, 3.00 dB at the start, takes over
  // output 5's 0 this way.
  stepGainUp(2);
  EXPECT_DOUBLE_EQ(equalizer.gainDb(5, 2), 4.75);
  EXPECT_DOUBLE_EQ(equalizer.gainDb(4, 2), 4.75);
  // linkedSend copied the rest of output 5 onto output 4 at once, as whole-channel messages.
  EXPECT_EQ(store.activeMode.eqBands[4][12], store.activeMode.eqBands[5][12]);
  EXPECT_DOUBLE_EQ(equalizer.gainDb(4, 7), 0.0);
  ASSERT_FALSE(transport.frames.empty());
  EXPECT_EQ(sentCodes().front(), kEqualizerGainCode + 4);
  // Drops the whole-channel messages of the copy, so that the next check sees only the delayed
  // messages of the step itself: one band gain for each output of the pair.
  transport.frames.clear();
  scheduler.advance(100);
  EXPECT_EQ(sentCodes(), (std::vector<int>{kGainCode, kGainCode}));

  pressLinked();
  EXPECT_FALSE(equalizer.linked());
  EXPECT_EQ(edited(), std::vector<int>{5});
}

TEST_F(EqualizerPageTest, ProcessorLinkingForcesLinkedWhateverTheToggle) {
  selectOutput(10);
  // The flag is set behind the page's back; refresh() is what carries it to the strip. The user's
  // own toggle has not been pressed at this point.
  deviceState.channelsLinked = true;
  device.refresh();
  EXPECT_TRUE(page->strip()->linkedButton()->isChecked());
  EXPECT_EQ(edited(), (std::vector<int>{10, 11}));
  pressLinked();
  pressLinked();
  EXPECT_TRUE(page->strip()->linkedButton()->isChecked());
  EXPECT_EQ(edited(), (std::vector<int>{10, 11}));
  // Output 10 is selected and its partner 11 is checked: 0.00 plus one step is 0.25, so the forced
  // link applies to edits and not just to the highlighting.
  stepGainUp(0);
  EXPECT_DOUBLE_EQ(equalizer.gainDb(11, 0), 0.25);
}

TEST_F(EqualizerPageTest, DraggingBand3SendsOneGainAndOneFrequencyOnlyOnRelease) {
  selectOutput(5);
  paintChart();
  EqualizerCurve* chart = page->curve();
  const QPoint start = markerPoint(3);
  QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, start);
  // The first point stays near the marker, the second lies above the chart's top edge, the third
  // above the top and left of the left edge. The last one decides the values checked below.
  for (QPoint at : {start + QPoint(25, -20), QPoint(start.x() + 60, -30), QPoint(-12, -30)}) {
    QTest::mouseMove(chart, at);
  }
  // A full second with the button still down: the model and the boxes already follow the drag, but
  // no message may leave before the release.
  scheduler.advance(1000);
  EXPECT_TRUE(transport.frames.empty());
  // Limited and rounded by the page: above the top is +10 dB, left of the axis 20 Hz.
  EXPECT_DOUBLE_EQ(equalizer.gainDb(5, 3), 10.0);
  EXPECT_EQ(equalizer.frequencyHz(5, 3), 20);
  EXPECT_EQ(page->bandBoxes()->gainBox(3)->text(), "10.00");
  EXPECT_EQ(page->bandBoxes()->frequencyBox(3)->text(), "20");

  QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, QPoint(-12, -30));
  scheduler.advance(100);
  EXPECT_EQ(sentCodes(), (std::vector<int>{kGainCode, kFrequencyCode}));
  // More time after the two messages shows that the drag leaves no further sends waiting, for
  // instance one for each move.
  scheduler.advance(1000);
  EXPECT_EQ(transport.frames.size(), 2u);
  EXPECT_EQ(equalizer.gainDb(4, 3), 0.0);
}

TEST_F(EqualizerPageTest, ADragWhoseReleaseNeverComesEndsAsAReleaseWould) {
  selectOutput(5);
  EqualizerCurve* chart = page->curve();
  QWidget elsewhere;  // another window of the desktop
  // Each entry names a way to lose the release and the action that causes it. The actions capture
  // by reference, so chart and elsewhere must outlive the loop. All of them have to give the same
  // result: one gain and one frequency message.
  const std::vector<std::pair<std::string, std::function<void()>>> endings{
      {"a move with no button held",
       [&] {
         // Built by hand because QTest::mouseMove would still report the left button as held after
         // the earlier mousePress.
         QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), chart->mapToGlobal(QPointF(5, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(chart, &move);
       }},
      {"the focus taken by a box", [&] { focus(page->bandBoxes()->gainBox(0)->field()); }},
      {"another window activated",
       [&] {
         showAndWait(&elsewhere);
         focus(&elsewhere);
       }},
      {"the page hidden", [&] { page->hide(); }},
  };
  for (const auto& [ending, end] : endings) {
    SCOPED_TRACE(ending);
    // An earlier ending may have hidden the page or moved the focus away, so each round restores
    // both before it presses.
    page->show();
    focus(chart);
    paintChart();
    transport.frames.clear();
    const QPoint start = markerPoint(3);
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(chart, start + QPoint(30, -40));
    // Read before the drag is ended, because the ending must keep this gain and the wheel step
    // further down is measured from it.
    const double draggedDb = equalizer.gainDb(5, 3);
    end();
    scheduler.advance(1000);
    EXPECT_EQ(sentCodes(), (std::vector<int>{kGainCode, kFrequencyCode}));

    // The chart takes the wheel again.
    page->show();
    focus(chart);
    paintChart();
    // The drag has moved the marker, so its place is looked up again; the wheel must turn over the
    // new position. One notch of -120 lowers the gain by 0.25 dB.
    const QPointF marker = markerPoint(3);
    QWheelEvent wheel(marker, chart->mapToGlobal(marker), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
    EXPECT_DOUBLE_EQ(equalizer.gainDb(5, 3), draggedDb - 0.25);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, start);  // QTest's button state
    // Lets the wheel's own messages out now, so that the clear() at the start of the next round
    // removes them and they are not counted as part of the next drag.
    scheduler.advance(1000);
  }
}

TEST_F(EqualizerPageTest, TheChartDrawsTheQThatIsStoredAndSent) {
  selectOutput(5);
  // Gain is stored in hundredths of a decibel and Q in tenths: -600 is -6 dB and 7 is 0.7. The
  // write bypasses the models, so the page learns of it only through the publish that follows.
  store.activeMode.eqBands[5][7] = {1, -600, 1000, 7};
  the<BroadcastReceiver>().publish(topics::kDataUpdated);
  paintChart();
  // Shift and the wheel over the marker: 0.7 + 0.1 in binary is 0.7999..., stored as 0.8.
  const QPointF marker = markerPoint(7);
  QWheelEvent wheel(marker, page->curve()->mapToGlobal(marker), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page->curve(), &wheel);
  EXPECT_DOUBLE_EQ(equalizer.qValue(5, 7), 0.8);
  // A separate response computed from exactly 0.8 serves as the reference. The levels are compared
  // without tolerance, so a curve drawn from the unrounded 0.7999... would fail.
  ResponseState sent;
  sent.changePeekFilter(7, 1000, -6.0, 0.8);
  EXPECT_EQ(response.slotLevelDb(7), sent.slotLevelDb(7)) << "drawn at once, not at a recompute";
}

TEST_F(EqualizerPageTest, AStoredFrequencyOfZeroIsDrawnAtTwentyHertzAndKept) {
  selectOutput(2);
  store.activeMode.eqBands[2][9] = {1, 600, 0, 0};    // as a dump may hold it
  store.activeMode.eqBands[2][10] = {1, 600, 20, 1};  // where the boxes' limits draw it
  the<BroadcastReceiver>().publish(topics::kDataUpdated);
  paintChart();
  // Gives (-1, -1) when the band has no marker. Two missing markers would thus compare equal, but
  // the slot levels are compared as well.
  auto centreOf = [this](int band) {
    for (const CurveMarker& marker : page->curve()->markers()) {
      if (marker.band == band) {
        return marker.centre;
      }
    }
    return QPointF(-1, -1);
  };
  // Band 9 holds 0 Hz and Q 0, band 10 the lowest values the boxes allow, 20 Hz and Q 0.1, both at
  // +6 dB. Equal centres and equal levels show that the limits are applied when drawing.
  const QPointF atZero = centreOf(9);
  EXPECT_TRUE(std::isfinite(atZero.x()) && std::isfinite(atZero.y()));
  EXPECT_EQ(atZero, centreOf(10));
  EXPECT_EQ(response.slotLevelDb(9), response.slotLevelDb(10)) << "Q 0 drawn as 0.1";
  // The limits belong to the drawing alone: the model must go on reporting the stored zeros, or
  // showing a channel would change its data.
  EXPECT_EQ(equalizer.frequencyHz(2, 9), 0);
  EXPECT_EQ(equalizer.qValue(2, 9), 0.0);
}

TEST_F(EqualizerPageTest, LeftAndRightGoAlongTheRowOfBoxes) {
  BandBoxRows* boxes = page->bandBoxes();
  struct Step {
    QWidget* from;
    Qt::Key key;
    QWidget* to;
  };
  const auto level = [this](int output) { return page->strip()->column(output)->levelBox(); };
  // The steps cover both directions in several rows. Right from band 35, the end of the gain row,
  // goes on to band 0 of the frequency row, so the rows form one chain. The level boxes of the
  // strip follow the same keys.
  for (const Step& step : {
           Step{boxes->gainBox(3)->field(), Qt::Key_Right, boxes->gainBox(4)->field()},
           Step{boxes->gainBox(4)->field(), Qt::Key_Left, boxes->gainBox(3)->field()},
           Step{boxes->frequencyBox(10)->field(), Qt::Key_Right, boxes->frequencyBox(11)->field()},
           Step{boxes->qBox(20)->field(), Qt::Key_Left, boxes->qBox(19)->field()},
           Step{boxes->gainBox(35)->field(), Qt::Key_Right, boxes->frequencyBox(0)->field()},
           Step{level(2)->field(), Qt::Key_Right, level(3)->field()},
           Step{level(3)->field(), Qt::Key_Left, level(2)->field()},
       }) {
    SCOPED_TRACE(step.from->accessibleName().toStdString());
    focus(step.from);
    QTest::keyClick(step.from, step.key);
    // May be null when no widget has the focus, hence the guard in the message; the comparison
    // itself copes with null.
    const QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, step.to) << (focused ? focused->accessibleName().toStdString() : "none");
  }
}

TEST_F(EqualizerPageTest, DraggingFarRightOfTheChartEndsAt20kHz) {
  selectOutput(5);
  paintChart();
  EqualizerCurve* chart = page->curve();
  const QPoint start = markerPoint(3);
  const QPoint farRight(start.x() + 4000, start.y());  // on a second monitor
  QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(chart, farRight);
  EXPECT_EQ(equalizer.frequencyHz(5, 3), 20000);
  // The release repeats the far position, so it must leave the limited 20000 Hz in place and not
  // compute a new value beyond it.
  QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, farRight);
  scheduler.advance(1000);
  EXPECT_EQ(equalizer.frequencyHz(5, 3), 20000);
  EXPECT_EQ(page->bandBoxes()->frequencyBox(3)->text(), "20000");
}

TEST_F(EqualizerPageTest, DragStepRepaintsOnlyTheChartAndTheDraggedBandsBoxes) {
  paintChart();
  EqualizerCurve* chart = page->curve();
  // Taken before the drag for two uses: the recorder watches these widgets, and the same list is
  // compared at the end to show that a drag step neither creates nor destroys any.
  const QList<QWidget*> widgets = window->findChildren<QWidget*>();
  PaintRecorder recorder(widgets);
  const QPoint start = markerPoint(20);
  QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, start);
  // Paints caused by the press are delivered first and then forgotten. In the other order they
  // would be counted as paints of the move.
  QCoreApplication::processEvents();
  recorder.painted.clear();
  QTest::mouseMove(chart, start + QPoint(15, -20));
  QCoreApplication::processEvents();

  BandBoxRows* boxes = page->bandBoxes();
  const std::vector<QWidget*> changed{chart, boxes->gainBox(20), boxes->frequencyBox(20)};
  // What changed, what lies inside it, and what shows through behind it (translucent fills).
  auto explained = [&](QWidget* painted) {
    return std::any_of(changed.begin(), changed.end(), [painted](QWidget* widget) {
      return painted == widget || widget->isAncestorOf(painted) || painted->isAncestorOf(widget);
    });
  };
  // Without these two checks an empty record would pass the loop below.
  EXPECT_TRUE(recorder.painted.count(chart));
  EXPECT_TRUE(recorder.painted.count(boxes->gainBox(20)->field()));
  for (QWidget* painted : recorder.painted) {
    EXPECT_TRUE(explained(painted))
        << painted->metaObject()->className() << " " << painted->objectName().toStdString();
  }
  EXPECT_EQ(window->findChildren<QWidget*>(), widgets);
  QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, start + QPoint(15, -20));
}

TEST_F(EqualizerPageTest, DragStepsRoundGainsToQuarterDecibels) {
  paintChart();
  EqualizerCurve* chart = page->curve();
  const QPoint start = markerPoint(20);
  const CurveGeometry geometry(QSizeF(chart->size()));
  QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, start);
  // 3.1 dB is 12.4 quarter steps and goes to 12, which is 3.0. The second move aims at -2.4, or
  // -9.6 steps, and goes to -10, which is -2.5.
  QTest::mouseMove(chart, QPoint(start.x(), qRound(geometry.yOf(3.1))));
  EXPECT_DOUBLE_EQ(equalizer.gainDb(0, 20), 3.0);
  QTest::mouseMove(chart, QPoint(start.x(), qRound(geometry.yOf(-2.4))));
  EXPECT_DOUBLE_EQ(equalizer.gainDb(0, 20), -2.5);
  QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, start);
}

TEST_F(EqualizerPageTest, ResetWithLinkedClearsBothOutputsAndSendsTwoGainMessages) {
  pressLinked();
  selectOutput(5);
  // Written straight to the store after linking, so the two outputs differ in band 30. The 9000 Hz
  // checked later shows that reset clears output 4 in place and does not copy output 5 over it.
  store.activeMode.eqBands[4][30] = {1, -900, 9000, 20};
  click(page->strip()->resetButton());
  auto* dialog = qobject_cast<EqualizerResetDialog*>(overlay->topDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleText(), "Confirm reset?");
  click(dialog->okButton());
  EXPECT_EQ(overlay->dialogCount(), 0);
  // The frames were not cleared beforehand, so this also shows that linking and selecting send
  // nothing by themselves. The selected output comes first, then its partner: 0x45, 0x44.
  EXPECT_EQ(sentCodes(), (std::vector<int>{kEqualizerGainCode + 5, kEqualizerGainCode + 4}));
  for (int output : {4, 5}) {
    for (int band = 0; band < kBandCount; ++band) {
      EXPECT_EQ(store.activeMode.eqBands[output][band].gain, 0) << output << " " << band;
      EXPECT_EQ(store.activeMode.eqBands[output][band].active, 0) << output << " " << band;
    }
  }
  // Reset zeroes gain and the active flag but keeps the frequencies, so a band can be raised again
  // where it was.
  EXPECT_EQ(equalizer.frequencyHz(5, 12), 1000);
  EXPECT_EQ(equalizer.frequencyHz(4, 30), 9000);
  EXPECT_EQ(page->bandBoxes()->gainBox(12)->text(), "0.00");
  for (const FrequencyLevel& point : response.freqGainPairs()) {
    ASSERT_NEAR(point.levelDb, 0.0, 1e-3);
  }
}

TEST_F(EqualizerPageTest, CancelledResetChangesNothing) {
  selectOutput(5);
  click(page->strip()->resetButton());
  auto* dialog = qobject_cast<EqualizerResetDialog*>(overlay->topDialog());
  ASSERT_NE(dialog, nullptr);
  click(dialog->cancelButton());
  EXPECT_EQ(overlay->dialogCount(), 0);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_DOUBLE_EQ(equalizer.gainDb(5, 12), -6.0);
}

TEST_F(EqualizerPageTest, ThirtyOneBandProcessorDisablesFiveBandsBoxesAndMarkers) {
  // A copy, not a reference, so that it still holds the old values when it is compared after the
  // drag.
  const EqualizerModel untouched = store.activeMode.eqBands[0][8];
  store.eqBandCount = 31;
  device.refresh();
  BandBoxRows* boxes = page->bandBoxes();
  for (int band = 0; band < kBandCount; ++band) {
    // The missing bands are scattered over the row, not cut off at its end, so the remaining ones
    // keep their indices.
    const bool missing = band == 1 || band == 8 || band == 15 || band == 29 || band == 30;
    EXPECT_EQ(boxes->gainBox(band)->isEnabled(), !missing) << band;
    EXPECT_EQ(boxes->frequencyBox(band)->isEnabled(), !missing) << band;
    EXPECT_EQ(boxes->qBox(band)->isEnabled(), !missing) << band;
  }
  paintChart();
  // Band 8 is one of the missing ones. Pressing and dragging where its marker would be must
  // neither change the store nor send anything.
  const QPoint at = markerPoint(8);
  QTest::mousePress(page->curve(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(page->curve(), at + QPoint(30, -60));
  QTest::mouseRelease(page->curve(), Qt::LeftButton, Qt::NoModifier, at + QPoint(30, -60));
  scheduler.advance(1000);
  EXPECT_TRUE(transport.frames.empty());
  EXPECT_EQ(store.activeMode.eqBands[0][8], untouched);
}

TEST_F(EqualizerPageTest, SlopeMinus36IsStoredButDrawnWithTheFourthOrderShape) {
  selectOutput(5);
  // Order of the values: high-pass frequency and slope, then low-pass frequency and slope. As the
  // store is written directly, notify() is needed to make the page show them.
  store.activeMode.crossOvers[5] = {1000, -30, 20000, 0};
  crossOver.notify();
  SlopeDropDown* slope = page->highPass()->slopeDropDown();
  EXPECT_EQ(slope->currentText(), "-30dB");
  focus(slope);
  QTest::keyClick(slope, Qt::Key_Down);
  EXPECT_EQ(slope->currentText(), "-36dB");
  EXPECT_EQ(crossOver.highSlope(5), -36);
  EXPECT_EQ(crossOver.highSlope(4), 0);  // not linked

  ResponseState fourthOrder;
  fourthOrder.changePassFilter("high", 4, 1000);
  const std::vector<double> drawn = response.slotLevelDb(ResponseState::kHighPassSlot);
  EXPECT_EQ(drawn, fourthOrder.slotLevelDb(ResponseState::kHighPassSlot));
  // One octave below the corner a fourth-order high pass is about 24 dB down (not 36).
  const std::vector<double>& hz = response.FREQS();
  // Finds the grid frequency nearest to 500 Hz by distance in octaves, since the grid need not
  // contain 500 itself. The expected level is then computed for the frequency found.
  const auto octave = std::min_element(hz.begin(), hz.end(), [](double a, double b) {
    return std::abs(std::log2(a / 500)) < std::abs(std::log2(b / 500));
  });
  // The Butterworth high-pass formula, with exponent 8 as twice the order 4. At exactly 500 Hz it
  // gives 1 + 2^8 = 257, and -10 * log10(257) is about -24.1 dB.
  const double expected = -10 * std::log10(1 + std::pow(1000 / *octave, 8));
  EXPECT_NEAR(drawn[static_cast<std::size_t>(octave - hz.begin())], expected, 0.3);
  scheduler.advance(100);
  EXPECT_EQ(sentCodes(), std::vector<int>{0x51});
}

TEST_F(EqualizerPageTest, TheWheelOverAClosedDropDownChangesNothingAndGoesOn) {
  selectOutput(5);
  store.activeMode.crossOvers[5] = {1000, -24, 8000, -12};
  crossOver.notify();
  MeasurementBar* bar = page->measurementBar();
  // The type is spelled out because the elements are pointers to different classes, from which the
  // list's type could not be deduced.
  for (QComboBox* box : std::initializer_list<QComboBox*>{
           page->highPass()->slopeDropDown(), page->lowPass()->slopeDropDown(),
           bar->smoothingDropDown(), bar->targetDropDown()}) {
    SCOPED_TRACE(box->accessibleName().toStdString());
    const int shown = box->currentIndex();
    // Qt passes a wheel event on to the parent only if the widget ignores it, so a count of 4
    // shows that the closed box took none of the four turns.
    EventCount beneath(box->parentWidget(), QEvent::Wheel);
    for (int angle : {120, -120, -120, -120}) {
      turnWheel(box, angle);
    }
    EXPECT_EQ(box->currentIndex(), shown);
    EXPECT_EQ(beneath.count, 4) << "every turn goes on to the widget beneath";
  }
  EXPECT_EQ(crossOver.highSlope(5), -24);
  EXPECT_EQ(crossOver.lowSlope(5), -12);
  scheduler.advance(1000);
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(EqualizerPageTest, CrossoverFrequencyTypedGoesToTheModelAndTheResponse) {
  selectOutput(2);
  store.activeMode.crossOvers[2] = {20, 0, 8000, -12};
  crossOver.notify();
  FilterBox* box = page->lowPass()->frequencyBox();
  EXPECT_EQ(box->text(), "8000");
  focus(box->field());
  // One step in this box is 1 Hz, so 8000 becomes 8001.
  QTest::keyClick(box->field(), Qt::Key_Up);
  EXPECT_EQ(crossOver.lowFrequency(2), 8001);
  const std::vector<double> slot = response.slotLevelDb(ResponseState::kLowPassSlot);
  const std::vector<double>& hz = response.FREQS();
  // The first grid point at or above the corner. A low pass is about 3 dB down at its corner and
  // more beyond it, so -2.5 leaves a margin, while the lowest frequency must stay practically
  // untouched.
  const auto corner = std::lower_bound(hz.begin(), hz.end(), 8001.0);
  EXPECT_LT(slot[static_cast<std::size_t>(corner - hz.begin())], -2.5);
  EXPECT_GT(slot.front(), -0.01);
}

TEST_F(EqualizerPageTest, DataUpdatedRecomputesTheResponseAndEveryControl) {
  store.activeMode.eqBands[0][9] = {1, -1200, 400, 30};
  store.activeMode.crossOvers[0] = {80, -24, 20000, 0};
  // Both a band and a crossover were changed in the store without notifying any model; this single
  // message has to bring boxes, drop-downs and response up to date.
  the<BroadcastReceiver>().publish(topics::kDataUpdated);
  EXPECT_EQ(page->bandBoxes()->gainBox(9)->text(), "-12.00");
  EXPECT_EQ(page->highPass()->slopeDropDown()->currentText(), "-24dB");
  const std::vector<double> slot = response.slotLevelDb(9);
  EXPECT_NEAR(*std::min_element(slot.begin(), slot.end()), -12.0, 0.05);
  // With 24 dB per octave an 80 Hz high pass is down about 24 dB at 40 Hz and 48 dB at 20 Hz, so
  // the bottom of the curve shows that the crossover was recomputed too.
  EXPECT_LT(response.freqGainPairs().front().levelDb, -30);
}

TEST_F(EqualizerPageTest, PageLeavesTheTopicWhenItGoes) {
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kDataUpdated), 1u);
  // Destroys the page together with its window. A handler left behind would be called on a page
  // that no longer exists at the next publish.
  window.reset();
  EXPECT_EQ(the<BroadcastReceiver>().handlerCount(topics::kDataUpdated), 0u);
}

TEST_F(EqualizerPageTest, LevelMuteAndSoloActOnTheirOutputAlone) {
  // Linking is on and the pair 4 and 5 is selected, yet the controls of column 3 are used. Its
  // partner, output 2, must keep both level and mute: linking covers the equalizer, not the
  // strip's own controls.
  pressLinked();
  selectOutput(5);
  OutputColumn* column = page->strip()->column(3);
  focus(column->levelBox()->field());
  QTest::keyClick(column->levelBox()->field(), Qt::Key_Down);
  EXPECT_DOUBLE_EQ(volume.output(3), -0.25);
  EXPECT_DOUBLE_EQ(volume.output(2), 0.0);

  click(column->muteButton());
  EXPECT_TRUE(mute.get(3));
  EXPECT_FALSE(mute.get(2));
  EXPECT_EQ(column->muteButton()->currentLook().symbol, output_icons::Symbol::kVolumeOff);
  EXPECT_EQ(column->muteButton()->currentLook().colour, theme::kIconDark);

  OutputIconButton* solo = page->strip()->column(7)->soloButton();
  click(solo);
  EXPECT_FALSE(mute.getSolo(7)) << "a click on solo waits for a possible double click";
  // Once the double-click interval has passed the single click takes effect. Solo on output 7 then
  // shows the others, such as output 0, as muted.
  scheduler.advance(QApplication::doubleClickInterval());
  EXPECT_TRUE(mute.getSolo(7));
  EXPECT_EQ(solo->currentLook().symbol, output_icons::Symbol::kMusicNote);
  EXPECT_EQ(solo->currentLook().colour, theme::kText);
  EXPECT_TRUE(mute.get(0));
}

TEST_F(EqualizerPageTest, DoubleClickOnSoloIsOneAllPlayAndNeverASolo) {
  EditHistory& history = the<EditHistory>();  // listening from the first edit on
  // Gives all play something to change and undo something to bring back. Its message is let out
  // and cleared before the clicks, so it does not count among their frames.
  mute.set(2, true);
  scheduler.advance(1000);
  transport.frames.clear();
  OutputIconButton* solo = page->strip()->column(9)->soloButton();
  // The platform's order: press, release, double click, release.
  QTest::mouseClick(solo, Qt::LeftButton);
  QTest::mouseDClick(solo, Qt::LeftButton);
  QTest::mouseRelease(solo, Qt::LeftButton);
  scheduler.advance(1000);
  for (int output = 0; output < OutputStrip::kOutputCount; ++output) {
    EXPECT_FALSE(mute.get(output)) << output;
    EXPECT_FALSE(mute.getSolo(output)) << output;
    EXPECT_EQ(page->strip()->column(output)->muteButton()->currentLook().symbol,
              output_icons::Symbol::kVolumeUp);
  }
  // Kept for the comparison at the end, because the frame list is cleared in between.
  const std::vector<std::string> sent = sentHex();

  // One undo step takes the double click back to the state before its first click.
  ASSERT_TRUE(history.undo());
  EXPECT_TRUE(mute.get(2));
  EXPECT_FALSE(mute.get(9));
  EXPECT_FALSE(mute.getSolo(9));
  // Sends what the undo causes and drops it. All play then starts from the same state as the
  // double click did, with output 2 muted, so the two sets of frames can be compared.
  scheduler.advance(1000);
  transport.frames.clear();
  mute.allPlay();
  scheduler.advance(1000);
  EXPECT_EQ(sent, sentHex()) << "exactly the frames of all play, none of the solo";
}

TEST_F(EqualizerPageTest, ChannelSwitchUpdatesControlsInPlace) {
  // The list holds pointers, so equality means the same widgets in the same order; a control
  // rebuilt during the switch would show up as a different address.
  const QList<QWidget*> before = page->findChildren<QWidget*>();
  selectOutput(5);
  selectOutput(4);
  pressLinked();
  EXPECT_EQ(page->findChildren<QWidget*>(), before);
  EXPECT_EQ(page->bandBoxes()->gainBox(7)->text(), "3.00");
}

TEST_F(EqualizerPageTest, TextsAndNamesInBothLanguages) {
  selectOutput(5);
  struct Case {
    const char* language;
    QString linked, reset, hpf, frequency, gainName;
  };
  // Names count from 1 where the code counts from 0: output 5 reads as output 6 and band 2 as band
  // 3. The Chinese name puts the output before the band, so the order of the parts depends on the
  // language.
  for (const Case& c :
       {Case{"en", "LINKED", "RESET", "HPF", "High-pass frequency", "Band 3 gain, output 6"},
        Case{"zh", "联动", "复位", "高通滤波器", "高通频率", "输出6 第3段增益"}}) {
    // The language changes while the page is open, so the existing controls have to take on the
    // new texts.
    chooseLanguage(c.language);
    EXPECT_EQ(page->strip()->linkedButton()->labelText(), c.linked);
    EXPECT_EQ(page->strip()->resetButton()->labelText(), c.reset);
    EXPECT_EQ(page->highPass()->title()->text(), c.hpf);
    EXPECT_EQ(page->highPass()->frequencyBox()->field()->accessibleText(), c.frequency);
    EXPECT_EQ(page->bandBoxes()->gainBox(2)->field()->accessibleText(), c.gainName);
  }
}

}  // namespace
}  // namespace orlivo::testkit
