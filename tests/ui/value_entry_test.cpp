// The value entry controls, driven with real keys, clicks and wheel turns: filters while typing,
// commits with the aligned value and the "changed" test, arrow keys, wheel and minus/plus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/controls/click_button.h"
#include "app/ui/controls/editable_label.h"
#include "app/ui/controls/filter_box.h"
#include "app/ui/controls/frequency_box.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/q_value_box.h"
#include "app/ui/controls/rich_slider.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "tests/support/the.h"
#include "tests/ui/support/heard_announcements.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::UiTest;
using Reports = std::vector<double>;

// A window with the control under test between two plain fields, so the focus has somewhere to go.
class ValueEntry : public UiTest {
 protected:
  // Lays out `before`, an empty slot and `after` in a row; place() fills the slot. The widgets
  // belong to the window and go with it.
  ValueEntry() {
    auto* layout = new QHBoxLayout(&window);
    before = new QLineEdit(&window);
    layout->addWidget(before);
    _slot = new QHBoxLayout();
    layout->addLayout(_slot);
    after = new QLineEdit(&window);
    layout->addWidget(after);
    window.resize(900, 120);
  }
  // A focused field commits when its window goes; the records must still be there.
  ~ValueEntry() override { window.hide(); }

  // Can be called more than once in a test: controls line up in the slot, and each call ties its
  // control's fields between `before` and `after`. The window is visible and active on return, so
  // sizes and focus are real.
  template <class W>
  W* place(W* control) {
    _slot->addWidget(control);
    // Keyboard order: before, the control's fields, after (as a page lays them out).
    QWidget* previous = before;
    // Covers the children that Tab can reach; the control itself is not among them.
    for (QWidget* child : control->template findChildren<QWidget*>()) {
      if (child->focusPolicy() & Qt::TabFocus) {
        QWidget::setTabOrder(previous, child);
        previous = child;
      }
    }
    QWidget::setTabOrder(previous, after);
    showAndWait(&window);
    QApplication::setActiveWindow(&window);
    return control;
  }

  // The callback given to the controls. It appends to `reports`, so tests can check the order and
  // the number of calls as well as the values.
  std::function<void(double)> record() {
    return [this](double v) { reports.push_back(v); };
  }
  // For controls that report an int; the number is stored as a double so that one list serves
  // both.
  std::function<void(int)> recordInt() {
    return [this](int v) { reports.push_back(v); };
  }

  // Focuses the box's field (its text is then all selected) and types `keys`.
  void type(NumericBox* box, const QString& keys) {
    focus(box->field());
    QTest::keyClicks(box->field(), keys);
  }
  // Takes the focus away from the control, which is what makes a box commit its text.
  void leave() {
    after->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }
  // Sends the key straight to the field without focusing it; a test that depends on the focus
  // calls focus() or type() first.
  void press(NumericBox* box, Qt::Key key) { QTest::keyClick(box->field(), key); }

  // Declared before the window, so they outlive it.
  Reports reports;
  // Filled by the callbacks of the tests that record strings: label names, or the order of delay
  // calls.
  std::vector<QString> texts;
  std::vector<bool> selections;
  QWidget window;
  QLineEdit* before;
  QLineEdit* after;

 private:
  QHBoxLayout* _slot;
};

// --- Commit on focus loss: the edge-case table. ---

struct CommitCase {
  const char* name;
  // A factory rather than a box, because the table is built without a fixture, while the box needs
  // its callback and a window.
  std::function<NumericBox*(std::function<void(double)>)> make;
  // Replaces the old text, since focusing the field selects it whole.
  const char* typed;
  const char* shown;
  // Empty when the commit must not report anything.
  Reports reported;
};

class Commit : public ValueEntry, public ::testing::WithParamInterface<CommitCase> {};

// Types, moves the focus away, then checks both sides of a commit: the text the box settles on and
// the values it handed out. The two can differ, as for the Q value.
TEST_P(Commit, ShowsTheAlignedValueAndReportsOnlyAChange) {
  const CommitCase& c = GetParam();
  NumericBox* box = place(c.make(record()));
  type(box, c.typed);
  leave();
  EXPECT_EQ(box->text(), c.shown);
  EXPECT_EQ(reports, c.reported);
}

// Returns a factory for a box that starts at `v`. The flag after the value enables the box, as do
// those in the Q, frequency and percent factories.
auto gainAt(double v) {
  return [v](std::function<void(double)> r) {
    return new GainBox(v, true, std::move(r), {"band 5 gain", "频段5增益"});
  };
}
auto qAt(double v) {
  return [v](std::function<void(double)> r) {
    return new QValueBox(v, true, std::move(r), {"band 5 Q", "频段5 Q值"});
  };
}
// FrequencyBox reports an int, so its callback is wrapped to fit the common signature; percentAt()
// does the same.
auto frequencyAt(int v) {
  return [v](const std::function<void(double)>& r) {
    return new FrequencyBox(v, true, [r](int hz) { r(hz); }, {"band 5 frequency", "频段5频率"});
  };
}
// The null argument is the step callback: these cases look at the set callback alone.
auto delayAt(double v) {
  return [v](std::function<void(double)> r) {
    return new DelayDigitBox(v, std::move(r), nullptr, {"output 1 delay", "输出1延时"});
  };
}
// The range is -20 to 20, and the value is shown with two decimals.
auto levelAt(double v) {
  return [v](std::function<void(double)> r) {
    return new LevelDigitBox(v, -20, 20, 0.25, 2, "dB", std::move(r),
                             {"output 3 level", "输出3电平"});
  };
}
auto volumeAt(double v) {
  return [v](std::function<void(double)> r) {
    return new WholeNumberDigitBox(v, -30, 5, "dB", std::move(r), {"master volume", "主音量"});
  };
}
auto percentAt(int v) {
  return [v](const std::function<void(double)>& r) {
    return new PercentDigitBox(v, true, [r](int p) { r(p); }, {"route 1 percent", "路由1百分比"});
  };
}

// Gain goes to the nearest quarter: 2.6 is 10.4 quarters, so 10 of them, 2.50. A delay of 3.33 is
// 166.5 steps of 0.02 and goes up to 167, 3.34. The Q value reports 1.25 though it shows 1.3. "\b"
// is Backspace: it deletes the selected text, and an empty gain reads as 0. A text that is no
// number, or a whole number too large to hold, brings back the old value unreported. Delay and
// percent report an unchanged value too; gain and level do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Commit,
    ::testing::Values(
        CommitCase{"GainRoundsToQuarter", gainAt(-3), "2.6", "2.50", {2.5}},
        CommitCase{"GainClampsToMinus30", gainAt(-3), "-45", "-30.00", {-30}},
        CommitCase{"GainUnchangedReportsNothing", gainAt(-3), "-3", "-3.00", {}},
        CommitCase{"GainEmptyReadsAsZero", gainAt(-3), "\b", "0.00", {0}},
        CommitCase{"GainNotANumberGivesWayToTheValue", gainAt(-3), "-", "-3.00", {}},
        CommitCase{"GainTwoPointsGiveWayToTheValue", gainAt(-3), "1.2.3", "-3.00", {}},
        CommitCase{"QClampsUpToMinimum", qAt(1.0), "0", "0.1", {0.1}},
        CommitCase{"QKeepsItsHundredths", qAt(1.0), "1.25", "1.3", {1.25}},
        CommitCase{"QLonePointGivesWayToTheValue", qAt(1.0), ".", "1.0", {}},
        CommitCase{"FrequencyClampsUp", frequencyAt(1000), "5", "20", {20}},
        CommitCase{"FrequencyClampsDown", frequencyAt(1000), "30000", "20000", {20000}},
        CommitCase{
            "FrequencyTooLargeFor64Bits", frequencyAt(1000), "99999999999999999999", "1000", {}},
        CommitCase{"DelayRoundsHalfAwayFromZero", delayAt(1.0), "3.33", "3.34", {3.34}},
        CommitCase{"DelayAlwaysReports", delayAt(3.34), "3.34", "3.34", {3.34}},
        CommitCase{"LevelUnchangedReportsNothing", levelAt(-20), "-20", "-20.00", {}},
        CommitCase{"WholeNumberRounds", volumeAt(-10), "3.6", "4", {4}},
        CommitCase{"WholeNumberClamps", volumeAt(-10), "-40", "-30", {-30}},
        CommitCase{"PercentAsTyped", percentAt(50), "75", "75", {75}},
        CommitCase{"PercentAlwaysReports", percentAt(50), "50", "50", {50}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Refusals while typing. ---

struct TypingCase {
  const char* name;
  std::function<NumericBox*(std::function<void(double)>)> make;
  const char* typed;
  // The text left once the refused keys are gone. There is no list of reports, as the test expects
  // none.
  const char* shown;
};

class Typing : public ValueEntry, public ::testing::WithParamInterface<TypingCase> {};

// The focus stays in the field, so nothing is committed and what shows is the work of the filter.
TEST_P(Typing, FiltersEveryEdit) {
  const TypingCase& c = GetParam();
  NumericBox* box = place(c.make(record()));
  type(box, c.typed);
  EXPECT_EQ(box->text(), c.shown);
  EXPECT_TRUE(reports.empty()) << "typing alone reports nothing";
}

auto filterAt(int v) {
  return [v](const std::function<void(double)>& r) {
    return new FilterBox(v, [r](int hz) { r(hz); },
                         {"output 1 high-pass frequency", "输出1高通频率"});
  };
}

// Keys arrive one at a time, and a refused one leaves the text as it was. "20001" stops at "2000"
// because the last digit would pass 20000, "25" stops at "2" because a delay ends at 20, and "101"
// stops at "10". Characters that do not belong are dropped and typing goes on: "1a2-3" gives
// "123". A minus is kept for gain but dropped for Q and delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypingCase{"FilterRefusesTheSixthDigit", filterAt(80), "200000", "20000"},
                      TypingCase{"FilterRefusesAbove20000", filterAt(80), "20001", "2000"},
                      TypingCase{"FrequencyDropsLetters", frequencyAt(1000), "1a2-3", "123"},
                      TypingCase{"DelayRefusesAbove20", delayAt(0), "25", "2"},
                      TypingCase{"DelayRefusesTheFifthCharacter", delayAt(0), "1.234", "1.23"},
                      TypingCase{"DelayDropsMinus", delayAt(0), "-1", "1"},
                      TypingCase{"PercentRefusesAbove100", percentAt(0), "101", "10"},
                      TypingCase{"PercentAccepts100", percentAt(0), "100", "100"},
                      TypingCase{"GainKeepsTheSignedPrefix", gainAt(0), "-1x2", "-12"},
                      TypingCase{"QDropsMinus", qAt(1), "-2.5", "2.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Keys, wheel, buttons. ---

TEST_F(ValueEntry, PercentBoxAtHundredStepsOnlyDownButTheWheelReportsClamped) {
  auto* box = static_cast<PercentDigitBox*>(place(percentAt(100)(record())));
  focus(box->field());
  press(box, Qt::Key_Up);
  auto buttons = box->findChildren<ClickButton*>();
  ASSERT_EQ(buttons.size(), 2);
  // Told apart by label, so the test does not depend on the order in which the children are found.
  ClickButton* plus = buttons[0]->labelText() == "+" ? buttons[0] : buttons[1];
  ClickButton* minus = plus == buttons[0] ? buttons[1] : buttons[0];
  QTest::mouseClick(plus, Qt::LeftButton);
  // Up and plus at 100 must both stay silent.
  EXPECT_TRUE(reports.empty());
  turnWheel(box, -120);  // towards the user: one step up, clamped to 100
  turnWheel(box, 120);   // away from the user: one step down
  QTest::mouseClick(minus, Qt::LeftButton);
  press(box, Qt::Key_Down);
  // The test never gives a reported value back, so the box stays at 100 and each step starts
  // there: 99 three times, not 99, 98, 97.
  EXPECT_EQ(reports, (Reports{100, 99, 99, 99}));
}

TEST_F(ValueEntry, LevelBoxWheelAtMinimumReportsTheMinimumAgain) {
  NumericBox* box = place(levelAt(-20)(record()));
  // One notch away from the user is a step down; it is clamped to -20 and reported although
  // nothing changed.
  turnWheel(box->field(), 120);
  press(box, Qt::Key_Down);  // out of range by key: nothing
  EXPECT_EQ(reports, (Reports{-20}));
}

// At 10, the top of the range, Up does nothing and Down reports 10 - 0.25 = 9.75. A report does
// not change the box: it moves when setValue() is called, so the next Down starts from -2.5 and
// gives -2.75.
TEST_F(ValueEntry, ArrowKeysStepWithinRange) {
  NumericBox* box = place(gainAt(10)(record()));
  focus(box->field());
  press(box, Qt::Key_Up);
  press(box, Qt::Key_Down);
  box->setValue(-2.5);
  press(box, Qt::Key_Down);
  EXPECT_EQ(reports, (Reports{9.75, -2.75}));
  EXPECT_EQ(box->text(), "-2.50") << "the box shows what it is given";
}

// Page Up/Down take ten steps, stopping at the end of the range (Up alone would do nothing there).
TEST_F(ValueEntry, PageKeysStepTenTimesAndStopAtTheRangeEnd) {
  auto* box = place(new GainBox(8, true, record(), {"band 1 gain", "频段1增益"}));
  focus(box->field());
  // Ten steps of 0.25 would lead from 8 to 10.5, so the top of the range, 10, is reported.
  press(box, Qt::Key_PageUp);
  box->setValue(10);
  press(box, Qt::Key_PageUp);
  // From 10, ten steps down give 7.5; the Page Up before it, at the top, added no report.
  press(box, Qt::Key_PageDown);
  EXPECT_EQ(reports, (Reports{10, 7.5}));

  // A delay box hands the size of the step to its second callback, not the resulting value.
  Reports steps;
  auto* delay = place(new DelayDigitBox(0, record(), [&steps](double s) { steps.push_back(s); },
                                        {"output 1 delay", "输出1延时"}));
  focus(delay->field());
  press(delay, Qt::Key_PageUp);
  // Losing the focus may commit, but must not add another step.
  delay->field()->clearFocus();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_DOUBLE_EQ(steps[0], 10 * DelayDigitBox::kStepMs);
}

TEST_F(ValueEntry, DelayBoxReportsStepsToItsStepCallback) {
  Reports steps;
  auto* box = place(new DelayDigitBox(0, record(), [&steps](double s) { steps.push_back(s); },
                                      {"output 1 delay", "输出1延时"}));
  focus(box->field());
  press(box, Qt::Key_Up);
  press(box, Qt::Key_Down);
  // Towards the user raises the delay, as in the other digit boxes.
  turnWheel(box, -120);
  turnWheel(box, 120);
  for (ClickButton* button : box->findChildren<ClickButton*>()) {
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Two keys, two wheel turns and two buttons, one step each.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ((Reports(steps.begin(), steps.begin() + 4)), (Reports{0.02, -0.02, 0.02, -0.02}));
  // The sum does not depend on which of the two buttons is found first.
  EXPECT_DOUBLE_EQ(steps[4] + steps[5], 0.0) << "minus and plus are -0.02 and +0.02";
  EXPECT_TRUE(reports.empty()) << "steps never go to the set callback";
}

TEST_F(ValueEntry, DelayBoxShowsTheDistanceOfTheValueItIsGiven) {
  // Neither callback is set; the test reads the texts alone.
  auto* box = place(new DelayDigitBox(1.0, nullptr, nullptr, {"output 1 delay", "输出1延时"}));
  box->setValue(3.34);
  EXPECT_EQ(box->text(), "3.34");
  // The distance goes with the new value, not the 1.0 the box was made with: 3.34 times 34 is
  // 113.56.
  EXPECT_EQ(box->distanceText(), "113.56");
}

TEST_F(ValueEntry, LeftAndRightMoveTheFocusInsteadOfTheCaret) {
  NumericBox* box = place(gainAt(0)(record()));
  focus(box->field());
  QTest::keyClicks(box->field(), "4");
  // With a caret behind the "4", Right must still go to the next field in the order place() has
  // set.
  press(box, Qt::Key_Right);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(reports, (Reports{4})) << "leaving the field commits";
  // Comes back to the box to try the other direction.
  focus(box->field());
  press(box, Qt::Key_Left);
  EXPECT_TRUE(before->hasFocus());
}

// Enter also takes the focus away, so there are two occasions to commit. The gain box reports just
// a change, and by the second occasion there is none.
TEST_F(ValueEntry, EnterReformatsMovesOnAndCommitsOnce) {
  NumericBox* box = place(gainAt(-3)(record()));
  type(box, "2.6");
  press(box, Qt::Key_Return);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(box->text(), "2.50");
  EXPECT_EQ(reports, (Reports{2.5}));
}

// The counterpart of the gain box: a percent box reports without asking for a change, so Enter and
// the loss of focus that follows give 75 twice.
TEST_F(ValueEntry, PercentBoxReportsOnEnterAndAgainOnFocusLoss) {
  NumericBox* box = place(percentAt(50)(record()));
  type(box, "75");
  press(box, Qt::Key_Return);
  EXPECT_EQ(reports, (Reports{75, 75}));
}

TEST_F(ValueEntry, GainingFocusSelectsTheWholeText) {
  NumericBox* box = place(gainAt(-3)(record()));
  // A click normally puts the caret where it lands and drops the selection; here the whole text
  // must end up selected.
  QTest::mouseClick(box->field(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(box->field()->selectedText(), "-3.00");
  QTest::keyClicks(box->field(), "7");
  EXPECT_EQ(box->text(), "7") << "typing replaces the selection";
}

// Both values lie well inside their ranges, so the silence comes from the boxes being disabled and
// not from a limit.
TEST_F(ValueEntry, DisabledBoxesIgnoreFocusWheelAndButtons) {
  auto* gain = place(new GainBox(1, false, record(), {"band 6 gain", "频段6增益"}));
  auto* percent = place(new PercentDigitBox(50, false, recordInt(), {"route 2 percent", "路由2"}));
  gain->field()->setFocus();
  // Qt does not give the focus to a disabled widget.
  EXPECT_FALSE(gain->field()->hasFocus());
  turnWheel(gain, 120);
  turnWheel(percent, -120);
  for (ClickButton* button : percent->findChildren<ClickButton*>()) {
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  EXPECT_TRUE(reports.empty());
}

// --- RichSlider. ---

TEST_F(ValueEntry, RichSliderAtZeroIgnoresMinusAndReportsRoundedDrags) {
  auto* slider = place(new RichSlider(0, record(), {"front mix", "前置混音"}));
  QTest::mouseClick(slider->minusButton(), Qt::LeftButton);
  EXPECT_TRUE(reports.empty());
  SliderTrack* track = slider->track();
  const int y = track->height() / 2;
  // Pressing on the track reports the value under the pointer, here 0, before any drag.
  QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(track->xOf(0)), y));
  QPointF to(track->xOf(37.6), y);
  // Built by hand so that it carries the held left button and a position that is not rounded to
  // whole pixels.
  QMouseEvent move(QEvent::MouseMove, to, track->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(track, &move);
  QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, to.toPoint());
  // 37.6 is rounded to 38, and the release adds no third report.
  EXPECT_EQ(reports, (Reports{0, 38}));
  // The drag was reported but not given back, so the slider still holds 0 and plus makes it 1.
  QTest::mouseClick(slider->plusButton(), Qt::LeftButton);
  EXPECT_EQ(reports.back(), 1) << "plus from the value it shows, not from the drag";
  slider->setValue(100);
  QTest::mouseClick(slider->plusButton(), Qt::LeftButton);
  // Still the 0, 38 and 1 from before: plus at 100 stays silent.
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_EQ(slider->valueText(), "100");
}

TEST_F(ValueEntry, SliderSaysItsNumberAndAnnouncesADragOnceWhenItEnds) {
  auto* slider = place(new RichSlider(40, record(), {"front mix", "前置混音"}));
  SliderTrack* track = slider->track();
  // Found through the accessibility support that the fixture's constructor installs.
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(track);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->valueInterface(), nullptr);
  EXPECT_EQ(node->valueInterface()->currentValue().toDouble(), 40.0);
  EXPECT_EQ(node->valueInterface()->maximumValue().toDouble(), 100.0);

  // Begins listening here, so that earlier events are not counted. It is destroyed with the test
  // body, before the fixture hides the window.
  testkit::HeardAnnouncements heard;
  const int y = track->height() / 2;
  QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(track->xOf(40)), y));
  // Three moves, so an announcement per move would show up as a count of 3.
  for (double at : {45.0, 50.0, 55.0}) {
    const QPointF to(track->xOf(at), y);
    QMouseEvent move(QEvent::MouseMove, to, track->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(track, &move);
  }
  EXPECT_EQ(heard.count(QAccessible::ValueChanged, track), 0) << "not while the drag goes on";
  QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(track->xOf(55)), y));
  EXPECT_EQ(heard.count(QAccessible::ValueChanged, track), 1);

  // A value set by assistive technology must reach the same callback as a drag.
  node->valueInterface()->setCurrentValue(70.0);
  EXPECT_EQ(reports.back(), 70) << "a screen reader sets it as a user would";
}

// --- Keyboard and wheel on the slider. ---

struct SliderKeyCase {
  const char* name;
  double start;
  Qt::Key key;
  // Empty when the key must not report, as at an end of the range.
  Reports expected;
};

class SliderKeys : public ValueEntry, public ::testing::WithParamInterface<SliderKeyCase> {};

// The track is what takes the focus and the keys, not the slider around it.
TEST_P(SliderKeys, StepWithinTheRangeWhenFocused) {
  auto* slider = place(new RichSlider(GetParam().start, record(), {"front mix", "前置混音"}));
  focus(slider->track());
  QTest::keyClick(slider->track(), GetParam().key);
  EXPECT_EQ(reports, GetParam().expected);
}

// The Page keys move by ten and stop at the ends: 95 + 10 would be 105, so 100 is reported. A key
// that would leave the value where it is reports nothing, as Right at 100 and Home at 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, SliderKeys,
    ::testing::Values(SliderKeyCase{"RightAddsOne", 40, Qt::Key_Right, {41}},
                      SliderKeyCase{"UpAddsOne", 40, Qt::Key_Up, {41}},
                      SliderKeyCase{"LeftTakesOne", 40, Qt::Key_Left, {39}},
                      SliderKeyCase{"DownTakesOne", 40, Qt::Key_Down, {39}},
                      SliderKeyCase{"PageUpAddsTen", 40, Qt::Key_PageUp, {50}},
                      SliderKeyCase{"PageDownTakesTen", 40, Qt::Key_PageDown, {30}},
                      SliderKeyCase{"PageUpStopsAtTheTop", 95, Qt::Key_PageUp, {100}},
                      SliderKeyCase{"HomeGoesToZero", 40, Qt::Key_Home, {0}},
                      SliderKeyCase{"EndGoesToHundred", 40, Qt::Key_End, {100}},
                      SliderKeyCase{"RightAtTheTopDoesNothing", 100, Qt::Key_Right, {}},
                      SliderKeyCase{"HomeAtZeroDoesNothing", 0, Qt::Key_Home, {}}),
    [](const ::testing::TestParamInfo<SliderKeyCase>& info) { return info.param.name; });

TEST_F(ValueEntry, SliderTakesTheWheelOnlyWithTheFocus) {
  auto* slider = place(new RichSlider(40, record(), {"front mix", "前置混音"}));
  // Puts the focus elsewhere first, so the turn that follows meets an unfocused slider.
  focus(before);
  turnWheel(slider->track(), 120);
  EXPECT_TRUE(reports.empty()) << "an unfocused slider leaves the wheel to the page";
  focus(slider->track());
  turnWheel(slider->track(), 120);
  turnWheel(slider->track(), -120);
  // Away from the user adds one here, while in the digit boxes it takes one step off. Both turns
  // start from 40, as the slider is not given the reported value.
  EXPECT_EQ(reports, (Reports{41, 39}));
}

// --- How the fields look. ---

// Pixels of `image` within a small distance of the accent colour (the selection's fill).
int accentPixels(const QImage& image) {
  const QColor accent = QColor::fromRgba(0xFFF5795E);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      // The differences of the three channels are added up: 7 off in each makes 21 and counts, 8
      // off in each makes 24 and does not.
      if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
              std::abs(c.blue() - accent.blue()) <
          24) {
        ++count;
      }
    }
  }
  return count;
}

TEST_F(ValueEntry, OnlyTheFocusedBoxPaintsItsSelection) {
  auto* left = place(new GainBox(-3, true, record(), {"band 1 gain", "频段1增益"}));
  auto* right = place(new GainBox(2, true, record(), {"band 2 gain", "频段2增益"}));
  focus(right->field());
  left->setValue(-4);  // a rebuild selects the whole text of both boxes
  right->setValue(3);
  // Both fields do hold a selection, so any difference in the pictures below comes from the
  // painting.
  ASSERT_EQ(left->field()->selectedText(), "-4.00");
  ASSERT_EQ(right->field()->selectedText(), "3.00");
  EXPECT_EQ(accentPixels(testkit::render(left->field())), 0)
      << "an unfocused box must not look selected";
  // Asks for more than a few pixels, so that a stray one does not pass for a selection.
  EXPECT_GT(accentPixels(testkit::render(right->field())), 20)
      << "the focused box shows its selection in the accent colour";
}

// An idle field keeps its whole text selected; that must not bring back the caret in a field the
// user has left once a refresh rebuilds it.
TEST_F(ValueEntry, AFieldTheUserLeftShowsNoCaretAfterARefresh) {
  auto* left = place(new GainBox(-3, true, record(), {"band 1 gain", "频段1增益"}));
  // Serves as the reference picture: it has the value the left box will get and never has the
  // focus.
  auto* untouched = place(new GainBox(-4, true, record(), {"band 2 gain", "频段2增益"}));
  auto* next = place(new GainBox(0, true, record(), {"band 3 gain", "频段3增益"}));
  focus(left->field());
  // Moves the focus on, so the left box has had it and lost it before the refresh.
  focus(next->field());
  left->setValue(-4);
  ASSERT_FALSE(left->field()->hasFocus());
  // Both boxes now show -4.00, so a caret left in the first would make the pictures differ.
  EXPECT_EQ(testkit::render(left->field()), testkit::render(untouched->field()));
}

// A refresh gives every box the model's value; a box the user is typing in keeps its text unless
// its own value changed, and one showing anything else (a text it refused) shows the value again.
TEST_F(ValueEntry, ARefreshKeepsTypingInProgressButReplacesAnyOtherText) {
  auto* typing = place(new GainBox(-3, true, record(), {"band 1 gain", "频段1增益"}));
  type(typing, "1.5");
  // The same value as before, so the unfinished "1.5" must survive.
  typing->showValue(-3);
  EXPECT_EQ(typing->text(), "1.5") << "a notification about other values";
  typing->showValue(-2);
  EXPECT_EQ(typing->text(), "-2.00") << "its own value changed";

  auto* idle = place(new GainBox(-3, true, record(), {"band 2 gain", "频段2增益"}));
  // Put there by code in a field without the focus, so it is no typing in progress, and even an
  // unchanged value replaces it.
  idle->field()->setText("-");
  idle->showValue(-3);
  EXPECT_EQ(idle->text(), "-3.00");
}

// Both callbacks write to one list, so the order between setting and stepping can be checked.
TEST_F(ValueEntry, DelayBoxStepsFromATypedValueItCommitsFirst) {
  auto* box = place(new DelayDigitBox(
      1.0, [this](double ms) { texts.push_back("set " + QString::number(ms)); },
      [this](double step) { texts.push_back("step " + QString::number(step)); },
      {"output 1 delay", "输出1延时"}));
  type(box, "5");
  press(box, Qt::Key_Up);
  // The typed 5 has to go out first; otherwise the step would be applied to the old 1.0.
  EXPECT_EQ(texts, (std::vector<QString>{"set 5", "step 0.02"}));
  texts.clear();
  // Gives the committed value back to the box, as a refresh would, which leaves nothing typed to
  // commit.
  box->setValue(5.0);
  press(box, Qt::Key_Down);
  EXPECT_EQ(texts, std::vector<QString>{"step -0.02"}) << "nothing typed: a step alone";
}

// --- A typed value reaches the model before any click action. ---

TEST_F(ValueEntry, ClickingAButtonCommitsTheTypedValueFirst) {
  auto* box = place(new GainBox(-3, true, record(), {"band 1 gain", "频段1增益"}));
  Reports seenByAction;
  bool acted = false;
  auto* write = place(new ClickButton({"WRITE", "写入"}, [&] {
    acted = true;
    // Copies the reports at the moment the action runs; checking them after the click would not
    // show which came first.
    seenByAction = reports;
  }));
  // Since a click does not move the focus to this button, the commit cannot rely on the button
  // taking it.
  ASSERT_EQ(write->focusPolicy() & Qt::ClickFocus, 0)
      << "Tab reaches it, a click does not focus it";
  type(box, "2.5");
  QTest::mouseClick(write, Qt::LeftButton);
  EXPECT_TRUE(acted);
  EXPECT_EQ(seenByAction, Reports{2.5});
  // The field has given up the focus all the same.
  EXPECT_FALSE(box->field()->hasFocus());
}

TEST_F(ValueEntry, PressingTheBackgroundCommitsButPressingInsideTheBoxDoesNot) {
  auto* box = place(new GainBox(-3, true, record(), {"band 1 gain", "频段1增益"}));
  type(box, "1");
  QTest::mouseClick(box->field(), Qt::LeftButton);
  EXPECT_TRUE(reports.empty()) << "a click inside the box keeps editing";
  // Sent to the window itself, close to its corner, and not to one of the fields.
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(reports, Reports{1});
}

// --- EditableLabel. ---

class EditableLabelTest : public ValueEntry {
 protected:
  // Both callbacks only record: new names go to `texts`, requested selection states to
  // `selections`. The fixed size keeps the tap position used by the tests, (20, 10), inside the
  // label.
  EditableLabel* makeLabel(const QString& text, bool selected) {
    auto* label = place(new EditableLabel(
        the<Scheduler>(), text, selected, 13, [this](const QString& t) { texts.push_back(t); },
        [this](bool s) { selections.push_back(s); }));
    label->setFixedSize(120, 32);
    return label;
  }
  // Opens the editor with a double tap, the way a user does. The old name is then selected, so the
  // first typed character replaces it.
  void startEditing(EditableLabel* label) {
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    ASSERT_TRUE(label->isEditing());
  }
  // QTest::keyClicks() reduces characters to Latin-1, which would lose the Chinese ones, so each
  // is sent as the text of a key event.
  void typeText(EditableLabel* label, const QString& text) {
    for (QChar c : text) {
      QTest::sendKeyEvent(QTest::Click, label->field(), Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
    }
  }
};

TEST_F(EditableLabelTest, RefusesEditsBeyondTenUtf8Bytes) {
  EditableLabel* label = makeLabel("OUT 1", false);
  startEditing(label);
  EXPECT_EQ(label->field()->selectedText(), "OUT 1");
  typeText(label, "abcdefghijk");
  // Ten ASCII letters are ten bytes; the "k" would be the eleventh.
  EXPECT_EQ(label->text(), "abcdefghij");
  label->field()->clear();
  typeText(label, QString::fromUtf8("左前高音"));
  // Each of these characters takes three bytes in UTF-8: three make 9 and fit, a fourth would make
  // 12.
  EXPECT_EQ(label->text(), QString::fromUtf8("左前高")) << "the fourth CJK character is 12 bytes";
}

TEST_F(EditableLabelTest, EnterEndsEditingAndReportsTheText) {
  EditableLabel* label = makeLabel("OUT 1", false);
  startEditing(label);
  typeText(label, "Sub");
  QTest::keyClick(label->field(), Qt::Key_Return);
  EXPECT_FALSE(label->isEditing());
  EXPECT_EQ(texts, std::vector<QString>{"Sub"});
  EXPECT_TRUE(selections.empty()) << "a double tap is not a tap";
  // Runs whatever is still scheduled, so a single tap left waiting by the double tap would be
  // reported here.
  scheduler.runAll();
  EXPECT_TRUE(selections.empty());
}

TEST_F(EditableLabelTest, SecondDoubleTapLeavesWithoutReporting) {
  EditableLabel* label = makeLabel("OUT 1", false);
  startEditing(label);
  typeText(label, "Sub");
  // Goes to the field, which is what the user taps while editing.
  QTest::mouseDClick(label->field(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  EXPECT_FALSE(label->isEditing());
  // Moving the focus afterwards must not commit the abandoned text late.
  after->setFocus();
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(label->text(), "OUT 1");
}

// The label starts selected, so a tap asks for false. The report waits for the double-click
// interval on the test's own scheduler, so advance() brings it about without real waiting.
TEST_F(EditableLabelTest, SingleTapReportsTheNegatedSelection) {
  EditableLabel* label = makeLabel("OUT 1", true);
  QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  EXPECT_TRUE(selections.empty()) << "waits to see whether a second tap follows";
  scheduler.advance(QApplication::styleHints()->mouseDoubleClickInterval());
  EXPECT_EQ(selections, std::vector<bool>{false});
  // The tap is a request: the label keeps its state until its owner changes it.
  EXPECT_TRUE(label->isSelected()) << "the caller redraws it";
}

TEST_F(EditableLabelTest, ShowsATenByteNameWholeAtItsSize) {
  // Each name is exactly ten bytes, the limit for typing: ten wide letters, or three Chinese
  // characters of three bytes and a digit.
  for (const char* name : {"WWWWWWWWWW", "MMMMMMMMMM", "通道一2"}) {
    SCOPED_TRACE(name);
    // Made without makeLabel(), whose fixed width of 120 would hide the width the label asks for
    // itself.
    auto* label = place(
        new EditableLabel(the<Scheduler>(), QString::fromUtf8(name), false, 14, nullptr, nullptr));
    QCoreApplication::processEvents();
    QFontMetrics metrics(label->font());
    // The name has to fit because the label is wide enough, not because the font was made smaller.
    EXPECT_EQ(label->font().pixelSize(), 14);
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
  }
}

TEST_F(EditableLabelTest, RebuildWhileEditingShowsTheGivenTextSelected) {
  EditableLabel* label = makeLabel("OUT 1", false);
  startEditing(label);
  typeText(label, "xy");
  // Replaces the unfinished "xy" while the editor stays in use, with the new text selected so that
  // the next key replaces it.
  label->setText("OUT 2");
  EXPECT_EQ(label->text(), "OUT 2");
  EXPECT_EQ(label->field()->selectedText(), "OUT 2");
}

}  // namespace
}  // namespace orlivo
