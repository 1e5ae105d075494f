// "Copy settings to…" from an equalizer page name tile: the context menu and the keyboard open
// the dialog; APPLY copies to the ticked outputs through the models, which send their messages,
// and the page shows the copied values; outputs the processor lacks are named in a toast.
// Pictures in both languages for looking at.
#include "app/ui/equalizer/copy_settings_dialog.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app/ui/controls/click_button.h"
#include "app/ui/controls/filter_box.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/group_tick_box.h"
#include "app/ui/equalizer/band_box_rows.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/equalizer/pass_filter_group.h"
#include "app/ui/theme.h"
#include "app/ui/toast.h"
#include "tests/ui_equalizer/page_fixture.h"

namespace orlivo::testkit {
namespace {

class CopySettingsDialogTest : public PageTest {
 protected:
  OutputTile* tile(int output) const { return page->strip()->column(output)->tile(); }

  // Right-clicks the tile and chooses "Copy settings to…".
  CopySettingsDialog* openFromMenu(int output) {
    OutputTile* t = tile(output);
    QContextMenuEvent event(QContextMenuEvent::Mouse, t->rect().center(),
                            t->mapToGlobal(t->rect().center()));
    QCoreApplication::sendEvent(t, &event);
    QMenu* menu = t->contextMenu();
    EXPECT_TRUE(menu->isVisible());
    menu->actions().first()->trigger();
    menu->close();
    QCoreApplication::processEvents();
    return qobject_cast<CopySettingsDialog*>(overlay->topDialog());
  }

  // Ticks or unticks an output or a part so that it shows `on`.
  static void setTick(GroupTickBox* box, bool on) {
    if (box->isChecked() != on) {
      click(box);
    }
  }

  int count(int code) const {
    std::vector<int> codes = sentCodes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
};

TEST_F(CopySettingsDialogTest, CopyToTwoOutputsSendsTheirMessagesAndThePageShowsTheValues) {
  volume.setOutput(5, -3.5);
  crossOver.setHighFrequency({5}, 120);
  scheduler.advance(100);
  transport.frames.clear();

  CopySettingsDialog* dialog = openFromMenu(5);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->from(), 5);
  EXPECT_EQ(dialog->targetBox(5), nullptr);
  EXPECT_EQ(dialog->targets(), OutputList{4});  // the pair partner to start with
  setTick(dialog->targetBox(4), false);
  EXPECT_FALSE(dialog->applyButton()->hasAction());  // nothing to copy to
  setTick(dialog->targetBox(9), true);
  setTick(dialog->targetBox(12), true);
  setTick(dialog->partBox(CopySettingsDialog::Part::kLevel), true);
  click(dialog->applyButton());
  EXPECT_EQ(overlay->topDialog(), nullptr);

  // Bands at once: whole-channel gain, frequency and Q of each target.
  for (int code : {0x49, 0x89, 0x79, 0x4C, 0x8C, 0x7C}) {
    EXPECT_EQ(count(code), 1) << std::hex << code;
  }
  scheduler.advance(100);
  EXPECT_EQ(count(0x51), 2);  // the high-pass frequency of 9 and of 12
  EXPECT_EQ(count(0x19), 1);  // levels
  EXPECT_EQ(count(0x1C), 1);
  EXPECT_EQ(count(0x14), 0);  // output 4 was unticked
  EXPECT_EQ(page->strip()->column(9)->levelBox()->text(), "-3.50");
  EXPECT_EQ(page->strip()->column(12)->levelBox()->text(), "-3.50");

  click(tile(12));
  EXPECT_EQ(page->bandBoxes()->gainBox(12)->text(), "-6.00");
  EXPECT_EQ(page->highPass()->frequencyBox()->text(), "120");
}

TEST_F(CopySettingsDialogTest, OutputsTheProcessorLacksAreSkippedAndNamedInAToast) {
  store.masks[1] = 0xFFFF & ~(1 << 7);
  focus(tile(5));
  QTest::keyClick(tile(5), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  auto* dialog = qobject_cast<CopySettingsDialog*>(overlay->topDialog());
  ASSERT_NE(dialog, nullptr);
  setTick(dialog->targetBox(7), true);
  click(dialog->applyButton());
  EXPECT_NE(store.activeMode.eqBands[7][12], store.activeMode.eqBands[5][12]);
  EXPECT_EQ(store.activeMode.eqBands[4][12], store.activeMode.eqBands[5][12]);
  EXPECT_EQ(count(0x47), 0);
  EXPECT_TRUE(overlay->toast()->isShowing());
  const QString name = QString::fromStdString(device.outputName(7));
  EXPECT_EQ(overlay->toast()->text(), "Not copied (not available on the DSP): " + name);
}

TEST_F(CopySettingsDialogTest, EveryControlIsNamedInBothLanguages) {
  CopySettingsDialog* dialog = openFromMenu(2);
  ASSERT_NE(dialog, nullptr);
  const QString name = QString::fromStdString(device.outputName(2));
  EXPECT_EQ(dialog->accessibleText(), "Copy settings of " + name + " to…");
  EXPECT_EQ(dialog->targetBox(3)->accessibleText(), "copy to output 4");
  EXPECT_EQ(dialog->partBox(CopySettingsDialog::Part::kCrossOver)->accessibleText(),
            "copy crossover");
  EXPECT_EQ(tile(2)->contextMenu()->actions().first()->text(), "Copy settings to…");
  click(dialog->cancelButton());
  chooseLanguage("zh");
  dialog = openFromMenu(2);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->accessibleText(), "复制 " + name + " 的设置到…");
  EXPECT_EQ(dialog->targetBox(3)->accessibleText(), "复制到输出4");
  EXPECT_EQ(dialog->partBox(CopySettingsDialog::Part::kCrossOver)->accessibleText(), "复制分频");
  EXPECT_EQ(dialog->applyButton()->accessibleText(), "应用");
  EXPECT_EQ(tile(2)->contextMenu()->actions().first()->text(), "复制设置到…");
}

class CopySettingsScreenshots : public CopySettingsDialogTest,
                                public ::testing::WithParamInterface<const char*> {};

// Written to $ORLIVO_SCREENSHOT_DIR when it is set, otherwise to a temporary folder.
TEST_P(CopySettingsScreenshots, DialogFromOutput5) {
  chooseLanguage(GetParam());
  CopySettingsDialog* dialog = openFromMenu(5);
  ASSERT_NE(dialog, nullptr);
  setTick(dialog->targetBox(9), true);
  setTick(dialog->partBox(CopySettingsDialog::Part::kLevel), true);
  QTemporaryDir temporary;
  const QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
  const QString folder = dir.isEmpty() ? temporary.path() : dir;
  QCoreApplication::processEvents();
  ASSERT_TRUE(saveWidgetPng(window.get(), folder + "/copy_settings_dialog_" + GetParam() + ".png"));
  EXPECT_EQ(dialog->width(), CopySettingsDialog::kWidth);
  EXPECT_EQ(pixelAt(dialog, {4, dialog->height() / 2}).rgb(), theme::kPage.rgb());
  // The menu that leads there, on its own.
  QMenu* menu = tile(5)->contextMenu();
  menu->adjustSize();
  ASSERT_TRUE(saveWidgetPng(menu, folder + "/output_tile_menu_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, CopySettingsScreenshots, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orlivo::testkit
