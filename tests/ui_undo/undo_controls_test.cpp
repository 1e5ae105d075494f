// The top bar's undo and redo buttons and the window's shortcuts, driven by real clicks and keys
// on a window holding the top bar and the equalizer page.
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "app/model/edit_history.h"
#include "app/model/mute.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/numeric_field.h"
#include "app/ui/equalizer/band_box_rows.h"
#include "app/ui/equalizer/equalizer_page.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_icon_button.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/theme.h"
#include "app/ui/top_bar.h"
#include "app/ui/undo_button.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {
namespace {

// The top bar and the equalizer page share one window and one context, as a mute made on the page
// must reach the bar's buttons and the window's shortcuts. The edits are made through the widgets
// only; the tests read mute and history to see what really happened.
class UndoControlsTest : public UiTest {
 protected:
  UndoControlsTest() {
    window = std::make_unique<QWidget>();
    window->resize(1280, 540);
    bar = new TopBar(context, window.get());
    page = new EqualizerPage(context, window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(page, 1);
    showAndWait(window.get());
  }
  // bar and page are children of the window and go with it, while the context they were built
  // with, which comes from UiTest, still exists.
  ~UndoControlsTest() override { window.reset(); }

  // Each click is one user event: the event loop turns before the next.
  void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QCoreApplication::processEvents();
    scheduler.advance(1);
  }
  // Presses `key` with the keyboard focus on the page, away from any text field.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    focus(page);
    QTest::keyClick(page, key, modifiers);
    QCoreApplication::processEvents();
    scheduler.advance(1);
  }
  OutputIconButton* muteButton(int output) const {
    return page->strip()->column(output)->muteButton();
  }
  // Codes (second byte) of the frames sent from `first` on.
  std::vector<int> codesFrom(std::size_t first) const {
    std::vector<int> codes;
    for (std::size_t i = first; i < transport.frames.size(); ++i) {
      codes.push_back(transport.frames[i].at(1));
    }
    return codes;
  }

  Mute& mute = the<Mute>();
  EditHistory& history = the<EditHistory>();
  std::unique_ptr<QWidget> window;
  TopBar* bar = nullptr;
  EqualizerPage* page = nullptr;
};

TEST_F(UndoControlsTest, CtrlZRestoresTheWidgetAndTheProcessorAndCtrlYRedoes) {
  UndoButton* undo = bar->undoButton();
  UndoButton* redo = bar->redoButton();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_TRUE(undo->toolTip().isEmpty());
  // Kept as the reference look, so the test need not know which symbol stands for unmuted.
  const auto unmuted = muteButton(3)->currentLook().symbol;

  // before marks the end of the frame list, so codesFrom() yields only what the next action sends.
  // Undo must send the same codes in the same order as the mute did; the contents are not
  // compared, since one action mutes and the other unmutes.
  std::size_t before = transport.frames.size();
  click(muteButton(3));
  ASSERT_TRUE(mute.get(3));
  const std::vector<int> muteCodes = codesFrom(before);
  ASSERT_FALSE(muteCodes.empty());
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_EQ(undo->toolTip(), "Undo: mute, output 4");

  before = transport.frames.size();
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(mute.get(3));
  EXPECT_EQ(muteButton(3)->currentLook().symbol, unmuted);
  EXPECT_EQ(codesFrom(before), muteCodes);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(redo->toolTip(), "Redo: mute, output 4");

  press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(mute.get(3));
  EXPECT_NE(muteButton(3)->currentLook().symbol, unmuted);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  // Undoes once more so that there is a step to redo, then uses the other redo shortcut,
  // Ctrl+Shift+Z.
  press(Qt::Key_Z, Qt::ControlModifier);
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(mute.get(3));
}

TEST_F(UndoControlsTest, ButtonsTakeTheStepsTheirTooltipsName) {
  // The later mute is taken back first: undoing reverts index 6, called output 7, after which the
  // undo tooltip names output 1 and the redo tooltip output 7.
  click(muteButton(0));
  click(muteButton(6));
  EXPECT_EQ(bar->undoButton()->toolTip(), "Undo: mute, output 7");
  click(bar->undoButton());
  EXPECT_FALSE(mute.get(6));
  EXPECT_TRUE(mute.get(0));
  EXPECT_EQ(bar->undoButton()->toolTip(), "Undo: mute, output 1");
  EXPECT_EQ(bar->redoButton()->toolTip(), "Redo: mute, output 7");
  click(bar->redoButton());
  EXPECT_TRUE(mute.get(6));
  EXPECT_FALSE(bar->redoButton()->isEnabled());
}

TEST_F(UndoControlsTest, ATextFieldKeepsCtrlZForItsOwnText) {
  click(muteButton(2));
  NumericField* field = page->bandBoxes()->gainBox(4)->field();
  // The field has the focus and keeps the key even with nothing typed in it. The undo count of 1
  // shows that the mute's step was neither taken back nor joined by another.
  focus(field);
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(mute.get(2));
  EXPECT_EQ(history.undoCount(), 1U);
}

TEST_F(UndoControlsTest, NamesAndTooltipsInBothLanguages) {
  // Mutes index 3, then index 1, and takes the last one back, so both buttons have a step to name:
  // undo the mute of output 4, redo that of output 2.
  click(muteButton(3));
  click(muteButton(1));
  click(bar->undoButton());
  struct Case {
    const char* language;
    QString undoName, redoName, undoTip, redoTip;
  };
  for (const Case& c : {Case{"en", "Undo", "Redo", "Undo: mute, output 4", "Redo: mute, output 2"},
                        Case{"zh", "撤销", "重做", "撤销：输出4 静音", "重做：输出2 静音"}}) {
    chooseLanguage(c.language);
    bar->undoButton()->refresh();
    bar->redoButton()->refresh();
    EXPECT_EQ(bar->undoButton()->accessibleText(), c.undoName);
    EXPECT_EQ(bar->redoButton()->accessibleText(), c.redoName);
    EXPECT_EQ(bar->undoButton()->toolTip(), c.undoTip);
    EXPECT_EQ(bar->redoButton()->toolTip(), c.redoTip);
    // With NoFocus a click on the button leaves the keyboard focus where it was.
    EXPECT_EQ(bar->undoButton()->focusPolicy(), Qt::NoFocus);
  }
}

}  // namespace
}  // namespace orlivo::testkit
