// The delay and phase page: its four columns, stepping alone and in a group with the 0..20 ms
// guard of every output, typed values for one output, polarity, and redraws from the models.
#include "app/ui/delay/delay_phase_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/delay.h"
#include "app/protocol/message_center.h"
#include "app/protocol/output_messages.h"
#include "app/store/data_center.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/group_tick_box.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {
namespace {

class DelayPhasePageTest : public UiTest {
 protected:
  DelayPhasePageTest() : page(new DelayPhasePage(context)) {
    page->resize(1280, 484);
    showAndWait(page.get());
    QApplication::setActiveWindow(page.get());
    // The first field takes the focus when the window opens; a delay box reports its value
    // whenever it loses the focus, so that first report is let out before the test begins.
    if (QWidget* focused = QApplication::focusWidget()) {
      focused->clearFocus();
    }
    scheduler.advance(100);
    transport.frames.clear();
  }
  // A focused field commits when its window goes; the test's context must still be there.
  ~DelayPhasePageTest() override { page.reset(); }

  static int& delaySteps(int output) { return the<DataCenter>().activeMode.delays[output]; }

  void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  }
  // The minus (-1) or plus (+1) button of an output's delay box.
  ClickButton* stepButton(int output, int direction) const {
    for (ClickButton* button : page->delayBox(output)->findChildren<ClickButton*>()) {
      if (button->labelText() == (direction > 0 ? "+" : "\u2212")) {
        return button;
      }
    }
    return nullptr;
  }
  // Types into an output's delay field and commits by moving to another output's field.
  void typeDelay(int output, const QString& keys) {
    NumericField* field = page->delayBox(output)->field();
    focus(field);
    QTest::keyClick(field, Qt::Key_Backspace);  // the whole text is selected on focus
    QTest::keyClicks(field, keys);
    field->clearFocus();  // commits
  }
  // The delay messages sent once the coalescing timers have fired, by output.
  std::vector<int> delayMessagesSent() {
    scheduler.advance(100);
    std::vector<int> outputs;
    std::vector<std::string> sent = sentHex();
    for (int output = 0; output < kOutputCount; ++output) {
      std::string frame = toHex(DelayMessage(output).build(the<MessageCenter>().scope()));
      if (std::find(sent.begin(), sent.end(), frame) != sent.end()) {
        outputs.push_back(output);
      }
    }
    transport.frames.clear();
    return outputs;
  }
  // What the box of `output` shows: its milliseconds and its distance.
  std::pair<QString, QString> shown(int output) const {
    return {page->delayBox(output)->text(), page->delayBox(output)->distanceText()};
  }
  using Shown = std::pair<QString, QString>;

  std::unique_ptr<DelayPhasePage> page;
};

TEST_F(DelayPhasePageTest, FourColumnsOfFourOutputsInTheDocumentedOrder) {
  const int columns[4][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {8, 10, 12, 14}, {9, 11, 13, 15}};
  int previousX = -1;
  for (int c = 0; c < 4; ++c) {
    int x = page->delayBox(columns[c][0])->mapTo(page.get(), QPoint()).x();
    EXPECT_GT(x, previousX) << "column " << c << " lies right of the one before";
    previousX = x;
    int previousY = -1;
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(DelayPhasePage::outputAt(c, r), columns[c][r]);
      QPoint at = page->delayBox(columns[c][r])->mapTo(page.get(), QPoint());
      EXPECT_EQ(at.x(), x) << "output " << columns[c][r] << " sits in column " << c;
      EXPECT_GT(at.y(), previousY);
      previousY = at.y();
    }
  }
  EXPECT_EQ(page->nameLabel(4)->text(), QString::fromStdString(the<Device>().outputName(4)));
  EXPECT_EQ(shown(0), Shown("0.00", "0.00"));
  EXPECT_EQ(page->polarityButton(0)->labelText(), "0°");
}

TEST_F(DelayPhasePageTest, StepsStopAtTwentyMillisecondsAndZero) {
  delaySteps(3) = 1000;  // 20.00 ms
  the<Delay>().notify();
  click(stepButton(3, +1));
  EXPECT_EQ(delaySteps(3), 1000);
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{});
  EXPECT_EQ(shown(3), Shown("20.00", "680.00"));

  click(stepButton(3, -1));
  EXPECT_EQ(delaySteps(3), 999);
  EXPECT_EQ(shown(3), Shown("19.98", "679.32"));
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{3});

  click(stepButton(0, -1));  // already at 0
  EXPECT_EQ(delaySteps(0), 0);
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{});
}

TEST_F(DelayPhasePageTest, TickedOutputsStepTogetherEachWithinItsOwnRange) {
  delaySteps(0) = 1000;  // 20.00 ms
  delaySteps(2) = 250;   // 5.00 ms
  the<Delay>().notify();
  click(page->groupBox(0));
  click(page->groupBox(2));
  EXPECT_TRUE(page->grouped(0));
  EXPECT_TRUE(page->groupBox(2)->isChecked());
  EXPECT_TRUE(transport.frames.empty()) << "ticking sends nothing";

  click(stepButton(2, +1));
  EXPECT_EQ(delaySteps(2), 251);
  EXPECT_EQ(delaySteps(0), 1000) << "output 0 would pass 20 ms and stays";
  EXPECT_EQ(shown(2), Shown("5.02", "170.68"));
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{2});

  click(stepButton(1, +1));  // not ticked: only itself
  EXPECT_EQ(delaySteps(1), 1);
  EXPECT_EQ(delaySteps(2), 251);
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{1});

  click(stepButton(0, -1));  // ticked: the whole group moves
  EXPECT_EQ(delaySteps(0), 999);
  EXPECT_EQ(delaySteps(2), 250);
  EXPECT_EQ(delayMessagesSent(), (std::vector<int>{0, 2}));

  click(page->groupBox(0));  // untick: output 0 steps alone again
  EXPECT_FALSE(page->grouped(0));
  click(stepButton(2, -1));
  EXPECT_EQ(delaySteps(2), 249);
  EXPECT_EQ(delaySteps(0), 999);
}

TEST_F(DelayPhasePageTest, TypedDelayChangesOnlyItsOwnOutputEvenWhenTicked) {
  click(page->groupBox(4));
  click(page->groupBox(6));
  typeDelay(4, "7.5");
  EXPECT_DOUBLE_EQ(the<Delay>().get(4), 3.75);
  EXPECT_EQ(shown(4), Shown("7.50", "255.00"));
  EXPECT_EQ(delaySteps(6), 0);
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{4});
}

TEST_F(DelayPhasePageTest, TwentyOneIsRefusedWhileTypingAndAnEmptyFieldMeansZero) {
  delaySteps(5) = 300;
  the<Delay>().notify();
  NumericField* field = page->delayBox(5)->field();
  focus(field);
  QTest::keyClicks(field, "21");
  EXPECT_EQ(field->text(), "2");

  typeDelay(5, "");
  EXPECT_EQ(delaySteps(5), 0);
  EXPECT_EQ(shown(5), Shown("0.00", "0.00"));
  EXPECT_EQ(delayMessagesSent(), std::vector<int>{5});
}

TEST_F(DelayPhasePageTest, ATypedDelaySurvivesOtherOutputsAndItsPlusStepsFromIt) {
  NumericField* field = page->delayBox(4)->field();
  focus(field);
  QTest::keyClicks(field, "7.5");
  delaySteps(2) = 50;
  the<Delay>().notify();  // another output's change, from undo or the processor
  EXPECT_EQ(field->text(), "7.5");
  EXPECT_EQ(shown(2).first, "1.00");

  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(delaySteps(4), 376) << "7.50 typed, then one step of 0.02 ms";
  EXPECT_EQ(shown(4), Shown("7.52", "255.68"));
  field->clearFocus();
}

TEST_F(DelayPhasePageTest, PolarityTogglesItsOutputAndSendsEachPress) {
  click(page->groupBox(9));
  click(page->groupBox(11));
  click(page->polarityButton(9));
  const std::string inverted = toHex(PhaseMessage(9).build(the<MessageCenter>().scope()));
  EXPECT_TRUE(page->polarityButton(9)->isChecked());
  EXPECT_EQ(page->polarityButton(9)->labelText(), "180°");
  EXPECT_EQ(the<DataCenter>().activeMode.phases[11], 0) << "the group does not apply";
  chooseLanguage("zh");
  EXPECT_EQ(page->polarityButton(9)->labelText(), "反相");
  EXPECT_EQ(page->polarityButton(8)->labelText(), "正相");
  chooseLanguage("en");

  click(page->polarityButton(9));
  EXPECT_FALSE(page->polarityButton(9)->isChecked());
  EXPECT_EQ(page->polarityButton(9)->labelText(), "0°");
  EXPECT_EQ(sentHex(),
            (std::vector{inverted, toHex(PhaseMessage(9).build(the<MessageCenter>().scope()))}));
  EXPECT_NE(sentHex()[0], sentHex()[1]);
}

TEST_F(DelayPhasePageTest, ValuesArrivingByAnotherPathAreShown) {
  the<DataCenter>().activeMode.delays[12] = 123;
  the<DataCenter>().activeMode.phases[13] = 1;
  the<DataCenter>().outputNames[14] = "SUB L";
  the<Device>().refresh();
  EXPECT_EQ(shown(12), Shown("2.46", "83.64"));
  EXPECT_TRUE(page->polarityButton(13)->isChecked());
  EXPECT_EQ(page->nameLabel(14)->text(), "SUB L");
}

}  // namespace
}  // namespace orlivo::testkit
