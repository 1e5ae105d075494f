// The control strip's own controls: IMPORT and SAVE on the left; the source and mode drop-downs
// with WRITE on the right. Disabled items cannot be chosen, choices reach the models, WRITE
// enables the written mode, and the texts follow the language.
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "app/model/effect.h"
#include "app/model/source.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/routing_messages.h"
#include "app/store/data_center.h"
#include "app/ui/about/about_page.h"
#include "app/ui/control_strip.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/delay_phase_page.h"
#include "app/ui/home/choice_box.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/my_home_page.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

// Drives the strip's controls as a user would and compares three things: what the box shows, what
// the model holds and which frames reached the transport. The window is already up when a test
// begins, so a test that writes straight into the store calls notify() on the model to make the
// boxes catch up. Refused choices are tried before accepted ones, so that an empty frame list
// proves the refusal and a list with one frame proves the choice.
class StripControlsTest : public HomeUiTest {
 protected:
  void SetUp() override { start(); }

  ChoiceBox* sourceBox() const { return sourceModeWrite()->sourceBox(); }
  ChoiceBox* modeBox() const { return sourceModeWrite()->modeBox(); }
};

TEST_F(StripControlsTest, GroupsSitLeftAndRightAndTakeNoFocus) {
  ControlStrip* strip = app->homePage()->controlStrip();
  FileButtons* files = fileButtons();
  ASSERT_NE(files, nullptr);
  ASSERT_NE(sourceModeWrite(), nullptr);
  EXPECT_EQ(files->importButton()->labelText(), "IMPORT");
  EXPECT_EQ(files->saveButton()->labelText(), "SAVE");
  EXPECT_LT(files->importButton()->x(), files->saveButton()->x());
  // right() is the last pixel inside, so the extra 1 yields the true gap: a button covering 0 to
  // 79 followed by one at 88 gives 88 - 79 - 1 = 8.
  EXPECT_EQ(files->saveButton()->x() - files->importButton()->geometry().right() - 1, 8);
  QRect right(sourceModeWrite()->mapTo(strip, QPoint()), sourceModeWrite()->size());
  EXPECT_GT(right.left(), strip->pageButton(3)->mapTo(strip, QPoint()).x());
  // The last pixel of the strip is width - 1, so this leaves 16 pixels free: in a strip 1000 wide
  // the group ends at 983.
  EXPECT_EQ(right.right(), strip->width() - 17) << "aligned to the strip's right margin";
  EXPECT_EQ(sourceBox()->height(), ChoiceBox::kHeight);
  EXPECT_EQ(modeBox()->height(), ChoiceBox::kHeight);
  for (QWidget* control : strip->findChildren<QWidget*>()) {
    if (control->window() != app.get()) {
      continue;  // the lists of the drop-downs are pop-ups of their own
    }
    // The test is on the Tab bit alone, so a control may still take focus by a click; a strong or
    // wheel policy contains that bit and fails.
    EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus) << control->metaObject()->className();
  }
}

TEST_F(StripControlsTest, DisabledSourceIsGreyAndCannotBeChosen) {
  // Bits match item positions: 0 and 2 are on, so items 1 and 3 are not on offer.
  the<DataCenter>().masks[5] = 0b0000'0101;  // high level and low level only
  the<DataCenter>().source = 3;              // not offered, but current
  the<Source>().notify();
  EXPECT_EQ(sourceBox()->currentText(), "Optical Fiber") << "the current value is still shown";
  EXPECT_FALSE(sourceBox()->itemEnabled(1));
  auto* items = qobject_cast<QStandardItemModel*>(sourceBox()->model());
  // Item 0 is enabled and serves as the reference colour for the greyed item 1.
  EXPECT_NE(items->item(1)->foreground().color(), items->item(0)->foreground().color());

  // The refused pick must leave model and box at 3; a box that moved to 1 by itself would show a
  // source that is not playing.
  pickFromList(sourceBox(), 1);
  EXPECT_EQ(the<Source>().value(), 3);
  EXPECT_EQ(sourceBox()->currentIndex(), 3);
  EXPECT_TRUE(transport.frames.empty());

  pickFromList(sourceBox(), 2);
  EXPECT_EQ(the<Source>().value(), 2);
  EXPECT_EQ(sourceBox()->currentText(), "Low Level");
  // Comparing the whole list proves that the pick sent one frame and nothing besides.
  EXPECT_EQ(sentHex(), std::vector{frameHex(SourceMessage())});
}

TEST_F(StripControlsTest, TheWheelOverAClosedBoxSwitchesNeitherSourceNorMode) {
  DataCenter& store = the<DataCenter>();
  // With every mode selectable, and source 2 having neighbours on both sides, a wheel step would
  // have somewhere to go.
  store.savedModes = 0b111111;
  store.source = 2;
  the<Effect>().notify();
  the<Source>().notify();
  for (ChoiceBox* box : {sourceBox(), modeBox()}) {
    const int shown = box->currentIndex();
    // Three notches down and four up do not cancel out, and the index is compared after each
    // notch, so a move that is later undone still shows.
    for (int angle : {-120, -120, -120, 120, 120, 120, 120}) {
      turnWheel(box, angle);
      EXPECT_EQ(box->currentIndex(), shown) << box->accessibleName().toStdString();
    }
  }
  EXPECT_EQ(the<Source>().value(), 2);
  EXPECT_EQ(the<Effect>().activeModeIndex(), 0);
  // Gives work that was put off a chance to run, so that a late send would be caught too.
  scheduler.advance(1000);
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(StripControlsTest, ChoosingAModeSelectsItAndRedrawsEveryPage) {
  DataCenter& store = the<DataCenter>();
  store.savedModes = 0b000101;  // modes 1 and 3
  // The mode to be chosen and the working copy get different values for output 6, so it can be
  // told which of them ended up where.
  store.modes[2].delays[6] = 200;
  store.activeMode.delays[6] = 10;
  the<Effect>().notify();
  EXPECT_FALSE(modeBox()->itemEnabled(1));

  pickFromList(modeBox(), 1);
  EXPECT_EQ(the<Effect>().activeModeIndex(), 0);
  EXPECT_TRUE(transport.frames.empty());

  // Switching first stores the working copy in the mode being left, MODE 1, and then loads MODE 3.
  pickFromList(modeBox(), 2);
  EXPECT_EQ(the<Effect>().activeModeIndex(), 2);
  EXPECT_EQ(modeBox()->currentText(), "MODE 3");
  EXPECT_EQ(sentHex(), std::vector{frameHex(EffectMessage())});
  EXPECT_EQ(store.modes[0].delays[6], 10) << "the edits stay with the mode that was left";
  app->homePage()->setCurrentPage(MyHomePage::kDelayPhase);
  auto* delays = qobject_cast<DelayPhasePage*>(app->homePage()->page(MyHomePage::kDelayPhase));
  ASSERT_NE(delays, nullptr);
  EXPECT_EQ(delays->delayBox(6)->text(), "4.00");
}

TEST_F(StripControlsTest, WriteMakesTheWrittenModeSelectable) {
  // Mode index 3 holds nothing at the start, so the click on its button below writes at once, with
  // no question about overwriting.
  EXPECT_FALSE(modeBox()->itemEnabled(3));
  click(sourceModeWrite()->writeButton());
  auto* dialog = top<WriteDialog>();
  ASSERT_NE(dialog, nullptr);
  click(dialog->modeButton(3));
  EXPECT_TRUE(modeBox()->itemEnabled(3));
  EXPECT_EQ(modeBox()->currentIndex(), 0) << "writing does not change the active mode";
  pickFromList(modeBox(), 3);
  EXPECT_EQ(the<Effect>().activeModeIndex(), 3);
}

TEST_F(StripControlsTest, EnglishSwitchesTheDropDownsAndButtons) {
  // Starts from Chinese so that the click on the English button has something to change.
  chooseLanguage("zh");
  EXPECT_EQ(itemTexts(sourceBox()).front(), "高电平");
  EXPECT_EQ(itemTexts(modeBox()),
            (std::vector<QString>{"模式1", "模式2", "模式3", "模式4", "模式5", "模式6"}));
  EXPECT_EQ(sourceModeWrite()->writeButton()->labelText(), "写入DSP");
  EXPECT_EQ(fileButtons()->importButton()->labelText(), "导入");

  auto* about = qobject_cast<AboutPage*>(app->homePage()->page(MyHomePage::kAbout));
  // The page must be the current one before its button can be clicked.
  app->homePage()->setCurrentPage(MyHomePage::kAbout);
  click(about->englishButton());
  // The order matters as much as the words: the position is the source's number, so 3 has to read
  // "Optical Fiber".
  EXPECT_EQ(itemTexts(sourceBox()),
            (std::vector<QString>{"High Level", "Combiner", "Low Level", "Optical Fiber", "Coaxial",
                                  "WiFi Pair", "WiFi Network", "WiFi Direct"}));
  // The closed field has to change its text as well, not just the entries in the list.
  EXPECT_EQ(modeBox()->currentText(), "MODE 1");
  EXPECT_EQ(sourceModeWrite()->writeButton()->labelText(), "WRITE");
  EXPECT_EQ(fileButtons()->saveButton()->labelText(), "SAVE");
  EXPECT_EQ(modeBox()->accessibleName(), "Mode");
}

}  // namespace
}  // namespace orlivo::testkit
