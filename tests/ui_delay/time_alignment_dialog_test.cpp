// The DISTANCES dialog of the delay page: typed seat distances become delays on APPLY, one delay
// message per changed output; the outputs limited to 20 ms are named before APPLY; distances are
// kept for the next opening. Pictures in both languages for looking at.
#include "app/ui/delay/time_alignment_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/time_alignment.h"
#include "app/store/data_center.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/delay_phase_page.h"
#include "app/ui/delay/group_tick_box.h"
#include "app/ui/delay/seat_distance_box.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {
namespace {

// Fixture with the delay page in a 1280 x 484 window and an overlay host over that window. The
// tests type distances into the dialog, then look at the working copy, the page's boxes and the
// recorded frames. `window` owns the page, so the raw `page` pointer is good only until `window`
// is reset.
class TimeAlignmentDialogTest : public UiTest {
 protected:
  TimeAlignmentDialogTest() : window(std::make_unique<QWidget>()) {
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, theme::kPage);
    window->setPalette(palette);
    window->resize(1280, 484);
    page = new DelayPhasePage(context, window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    overlay = new OverlayHost(window.get(), scheduler);
    showAndWait(window.get());
    QApplication::setActiveWindow(window.get());
    // A field of the page that took the focus on showing would still count as being edited when
    // the test begins.
    if (QWidget* focused = QApplication::focusWidget()) {
      focused->clearFocus();
    }
    // Runs out timers started while the page was built before the record is emptied, so frames
    // seen later come from the test itself.
    scheduler.advance(100);
    transport.frames.clear();
  }
  // Destroys the widgets while the scheduler and context they were given still exist in the base
  // class.
  ~TimeAlignmentDialogTest() override { window.reset(); }

  static void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QCoreApplication::processEvents();
  }

  // Returns null when the click opened no dialog or one of another type.
  TimeAlignmentDialog* openDialog() {
    click(page->distancesButton());
    return qobject_cast<TimeAlignmentDialog*>(overlay->topDialog());
  }

  // Ticks the output as in use and types its distance, committed by leaving the field.
  void enterDistance(TimeAlignmentDialog* dialog, int output, const QString& cm) {
    // A click toggles the box, so one that is already ticked must be left alone.
    if (!dialog->inUseBox(output)->isChecked()) {
      click(dialog->inUseBox(output));
    }
    NumericField* field = dialog->distanceBox(output)->field();
    focus(field);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, cm);
    field->clearFocus();
  }

  // Codes of the frames sent once the coalescing timers fired.
  std::vector<int> codesSent() {
    // Lets 100 ms of scheduler time pass, so an empty result also rules out a message still
    // waiting for its timer. The record is not cleared: a second call returns the earlier codes
    // again. The code is byte 1 of a frame.
    scheduler.advance(100);
    std::vector<int> codes;
    for (const Bytes& frame : transport.frames) {
      codes.push_back(frame.at(1));
    }
    return codes;
  }

  // Delay in the working copy, in steps of 0.02 ms: 50 steps are 1.00 ms.
  static int delaySteps(int output) { return the<DataCenter>().activeMode.delays[output]; }

  std::unique_ptr<QWidget> window;
  DelayPhasePage* page = nullptr;
  OverlayHost* overlay = nullptr;
};

// The farthest output in use is the reference and gets no delay; the others wait for the sound's
// extra way at 34 cm per ms, which is 0.68 cm per step. Output 3: 300 - 231.5 = 68.5 cm, 68.5 /
// 0.68 = 100.7, rounded to 101 steps or 2.02 ms.
TEST_F(TimeAlignmentDialogTest, ApplySetsTheDelaysAndSendsOneMessagePerChangedOutput) {
  the<DataCenter>().activeMode.delays[5] = 321;  // not in use: must stay
  TimeAlignmentDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  enterDistance(dialog, 0, "300");
  enterDistance(dialog, 1, "266");    // 34 cm nearer: 1 ms
  enterDistance(dialog, 2, "300");    // as far as output 0: stays at 0 ms, nothing to send
  enterDistance(dialog, 3, "231.5");  // 68.5 cm nearer: 100.7 steps -> 2.02 ms
  EXPECT_EQ(dialog->delayLabel(1)->text(), "1.00 ms");
  EXPECT_EQ(dialog->delayLabel(3)->text(), "2.02 ms");
  // Output 4 was not ticked, so it shows a dash instead of a delay of zero.
  EXPECT_EQ(dialog->delayLabel(4)->text(), "—");
  EXPECT_TRUE(dialog->limitNotice()->text().isEmpty());
  EXPECT_TRUE(codesSent().empty());  // nothing happens before APPLY

  click(dialog->applyButton());
  EXPECT_EQ(overlay->topDialog(), nullptr);
  EXPECT_EQ(delaySteps(1), 50);
  EXPECT_EQ(delaySteps(3), 101);
  EXPECT_EQ(delaySteps(5), 321);
  // The code is 0x20 plus the output. Outputs 0 and 2 come out at the 0 they already had, so they
  // add no frame.
  EXPECT_EQ(codesSent(), (std::vector<int>{0x21, 0x23}));  // DelayMessage of outputs 1 and 3
  EXPECT_EQ(page->delayBox(1)->text(), "1.00");
  EXPECT_EQ(page->delayBox(3)->text(), "2.02");
}

// Output 6 needs 800 / 34 = 23.5 ms and is cut to 20 ms. Output 9 needs 680 / 34 = 20 ms, exactly
// the limit, and must not be named. Both end at 1000 steps, so only the notice tells them apart.
TEST_F(TimeAlignmentDialogTest, LimitedOutputsAreNamedBeforeApplyAndLimitedTo20Ms) {
  TimeAlignmentDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  enterDistance(dialog, 0, "900");
  enterDistance(dialog, 6, "100");  // 800 cm nearer: 23.5 ms
  enterDistance(dialog, 9, "220");  // 680 cm nearer: exactly 20 ms, not limited
  const QString name = QString::fromStdString(the<Device>().outputName(6));
  EXPECT_EQ(dialog->limitNotice()->text(), "Limited to 20 ms: " + name);
  EXPECT_EQ(dialog->delayLabel(6)->text(), "20.00 ms");
  EXPECT_TRUE(codesSent().empty());

  // Taking output 6 out of use clears the notice; putting it back shows it again.
  click(dialog->inUseBox(6));
  EXPECT_TRUE(dialog->limitNotice()->text().isEmpty());
  // No distance is typed again here: the notice can return only because the box kept its 100 cm
  // while unticked.
  click(dialog->inUseBox(6));
  EXPECT_FALSE(dialog->limitNotice()->text().isEmpty());

  click(dialog->applyButton());
  EXPECT_EQ(delaySteps(6), 1000);
  EXPECT_EQ(delaySteps(9), 1000);
  EXPECT_EQ(page->delayBox(6)->text(), "20.00");
}

// Cancel throws away the delays but not the typed distances or the ticks. On the second opening
// output 4 is the reference and output 7 is 30.5 cm nearer: 30.5 / 0.68 = 44.9, rounded to 45
// steps or 0.90 ms.
TEST_F(TimeAlignmentDialogTest, DistancesAreKeptForTheNextOpeningAndCancelSetsNothing) {
  TimeAlignmentDialog* dialog = openDialog();
  enterDistance(dialog, 4, "150.5");
  enterDistance(dialog, 7, "120");
  click(dialog->cancelButton());
  EXPECT_EQ(overlay->topDialog(), nullptr);
  EXPECT_TRUE(codesSent().empty());
  // An applied dialog would have left 45 steps here.
  EXPECT_EQ(delaySteps(7), 0);

  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->distanceBox(4)->text(), "150.5");
  EXPECT_TRUE(dialog->inUseBox(4)->isChecked());
  EXPECT_TRUE(dialog->inUseBox(7)->isChecked());
  EXPECT_FALSE(dialog->inUseBox(5)->isChecked());
  EXPECT_EQ(dialog->delayLabel(4)->text(), "0.00 ms");  // the farthest
  EXPECT_EQ(dialog->delayLabel(7)->text(), "0.90 ms");  // 30.5 cm nearer
}

TEST_F(TimeAlignmentDialogTest, EveryControlIsNamedInBothLanguages) {
  TimeAlignmentDialog* dialog = openDialog();
  EXPECT_EQ(page->distancesButton()->accessibleText(), "DISTANCES");
  EXPECT_EQ(dialog->accessibleText(), "DISTANCES");
  // Outputs count from 0 in the code and from 1 in the names.
  EXPECT_EQ(dialog->inUseBox(2)->accessibleText(), "output 3 in use");
  EXPECT_EQ(dialog->distanceBox(2)->field()->accessibleText(), "output 3 distance");
  EXPECT_EQ(dialog->applyButton()->accessibleText(), "APPLY");
  // The dialog stays open during the switch, so its existing controls must rename themselves.
  chooseLanguage("zh");
  EXPECT_EQ(page->distancesButton()->accessibleText(), "距离");
  EXPECT_EQ(dialog->accessibleText(), "距离");
  EXPECT_EQ(dialog->inUseBox(2)->accessibleText(), "输出3使用中");
  EXPECT_EQ(dialog->distanceBox(2)->field()->accessibleText(), "输出3距离");
  EXPECT_EQ(dialog->applyButton()->accessibleText(), "应用");
}

class TimeAlignmentScreenshots : public TimeAlignmentDialogTest,
                                 public ::testing::WithParamInterface<const char*> {};

// Written to $ORLIVO_SCREENSHOT_DIR when it is set, otherwise to a temporary folder.
TEST_P(TimeAlignmentScreenshots, DialogWithALimitedOutput) {
  chooseLanguage(GetParam());
  TimeAlignmentDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  // With 905 cm as the farthest, outputs nearer than 225 cm pass 20 ms. The two at 180 cm do (725
  // / 34 = 21.3 ms); 250 cm stays just below with 19.3 ms.
  const char* distances[] = {"420", "395.5", "250", "262", "180", "180", "900", "905"};
  for (int output = 0; output < 8; ++output) {
    enterDistance(dialog, output, distances[output]);
  }
  // Deletes its folder when the test ends, so it must live until the picture is saved.
  QTemporaryDir temporary;
  const QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
  const QString path =
      (dir.isEmpty() ? temporary.path() : dir) + "/time_alignment_dialog_" + GetParam() + ".png";
  QCoreApplication::processEvents();
  ASSERT_TRUE(saveWidgetPng(window.get(), path));
  EXPECT_EQ(dialog->size().width(), TimeAlignmentDialog::kWidth);
  // A dialog taller than the window would be cut off in the picture.
  EXPECT_LE(dialog->height(), window->height());
  EXPECT_FALSE(dialog->limitNotice()->text().isEmpty());
  // A point 4 pixels in from the left edge, at half height, must show the plain page colour.
  EXPECT_EQ(pixelAt(dialog, {4, dialog->height() / 2}).rgb(), theme::kPage.rgb());
}

// The language code becomes the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, TimeAlignmentScreenshots, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orlivo::testkit
