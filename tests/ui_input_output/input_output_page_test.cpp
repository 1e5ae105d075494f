// The input/output page's header and bottom bar.
#include <QTest>

#include "app/device/device.h"
#include "app/model/frequency_mix.h"
#include "app/model/noise.h"
#include "app/model/volume.h"
#include "app/store/device_state.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/rich_slider.h"
#include "app/ui/controls/rounded_check_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/input_output/mixing_dialog.h"
#include "app/ui/input_output/page_check_box.h"
#include "app/ui/input_output/route_view.h"
#include "app/ui/input_output/slave_mode_dialog.h"
#include "tests/support/the.h"
#include "tests/ui_input_output/io_fixture.h"

namespace orlivo::testkit {
namespace {

// Adds two helpers to the page fixture, one for reading the open dialog and one for changing the
// protocol version. The tests press widgets and then read the models, or change the models and
// read the widgets, so the wiring is checked in both directions.
class InputOutputPageTest : public InputOutputTest {
 protected:
  // Gives null when the top dialog is of another type, so callers assert on the result before they
  // use it.
  template <class T>
  T* top() const {
    return qobject_cast<T*>(overlay().topDialog());
  }
  // The version is written straight into the store, so the refresh has to follow for the page to
  // take it up.
  void useProtocol(int version) {
    the<DeviceState>().protocolVersion = version;
    refreshModels();
  }
};

TEST_F(InputOutputPageTest, StartsOnHighRouteAndSwitchesViews) {
  EXPECT_EQ(page().currentView(), InputOutputPage::kHighRoute);
  EXPECT_TRUE(page().viewButton(0)->isChecked());
  EXPECT_TRUE(view(0)->isVisible());
  // View positions and header buttons share one numbering: kDigitRoute is reached through button 2
  // and shown by view(2).
  chooseView(InputOutputPage::kDigitRoute);
  EXPECT_EQ(page().currentView(), InputOutputPage::kDigitRoute);
  EXPECT_TRUE(page().viewButton(2)->isChecked());
  EXPECT_FALSE(page().viewButton(0)->isChecked());
  EXPECT_TRUE(view(2)->isVisible());
  EXPECT_FALSE(view(0)->isVisible());
  // The fixture answers a change of the locale setting with LanguageChange events, so texts that
  // are already on screen must change in place.
  chooseLanguage("zh");
  EXPECT_EQ(page().viewButton(0)->labelText(), "高电平路由");
  EXPECT_EQ(page().slaveBox()->text(), "蓝牙从模式");
}

TEST_F(InputOutputPageTest, ProtocolVersionChoosesWhichMixingControlWorks) {
  useProtocol(2);
  EXPECT_TRUE(page().viewButton(InputOutputPage::kMixing)->isEnabled());
  EXPECT_FALSE(page().mixingButton()->isEnabled());
  // Pressing the disabled button must have no effect, which the dialog count shows better than the
  // enabled flag alone.
  click(page().mixingButton());
  EXPECT_EQ(overlay().dialogCount(), 0);

  // Version 1 swaps the two controls: the mixing tab is disabled and the button that opens the
  // dialog works instead.
  useProtocol(1);
  EXPECT_FALSE(page().viewButton(InputOutputPage::kMixing)->isEnabled());
  EXPECT_TRUE(page().mixingButton()->isEnabled());
  click(page().viewButton(InputOutputPage::kMixing));
  // The page has stayed on the high route since the start, so the press on the disabled tab must
  // leave it there.
  EXPECT_EQ(page().currentView(), InputOutputPage::kHighRoute);
  click(page().mixingButton());
  EXPECT_NE(top<MixingDialog>(), nullptr);
}

TEST_F(InputOutputPageTest, AVersionOneProcessorConnectingWhileMixingIsShownGetsHighRoute) {
  useProtocol(2);
  chooseView(InputOutputPage::kMixing);
  // The mixing tab is disabled while its view is showing. The page has to leave that view by
  // itself, and the button, the current view and the visible widget must all agree afterwards.
  useProtocol(1);
  EXPECT_EQ(page().currentView(), InputOutputPage::kHighRoute);
  EXPECT_TRUE(page().viewButton(InputOutputPage::kHighRoute)->isChecked());
  EXPECT_TRUE(view(InputOutputPage::kHighRoute)->isVisible());
  EXPECT_FALSE(view(InputOutputPage::kMixing)->isVisible());
}

TEST_F(InputOutputPageTest, MixingDialogDrivesFrequencyMix) {
  useProtocol(1);
  click(page().mixingButton());
  auto* dialog = top<MixingDialog>();
  ASSERT_NE(dialog, nullptr);
  FrequencyMix& frequencyMix = the<FrequencyMix>();
  click(dialog->onOff());
  EXPECT_TRUE(frequencyMix.isOn());
  EXPECT_EQ(dialog->onOff()->stateText(), "ON");

  // Set through the model and not the dialog, to show that an open dialog follows changes made
  // elsewhere.
  frequencyMix.setFront(100);
  EXPECT_EQ(dialog->front()->valueText(), "100");
  // Counted after setFront(), so that anything this call sent is not mistaken for a frame from the
  // plus button.
  const std::size_t sent = transport.frames.size();
  click(dialog->front()->plusButton());
  EXPECT_EQ(frequencyMix.front(), 100);
  EXPECT_EQ(transport.frames.size(), sent) << "nothing beyond 100";
  // Compared with its own earlier value, so the test does not depend on the level the rear starts
  // from.
  const double rear = frequencyMix.rear();
  click(dialog->rear()->plusButton());
  EXPECT_EQ(frequencyMix.rear(), rear + 1);

  click(dialog->parentWidget(), QPoint(4, 4));  // the barrier outside the dialog
  EXPECT_EQ(overlay().dialogCount(), 0);
}

// Switched on from the mixing tab, the levels are stored as 255 and shown at 100: moving the
// slider to its end must still reach the processor as exactly 100.
TEST_F(InputOutputPageTest, ALevelStoredAs255ReachesExactly100) {
  useProtocol(1);
  FrequencyMix& frequencyMix = the<FrequencyMix>();
  frequencyMix.newTurn(true);
  click(page().mixingButton());
  auto* dialog = top<MixingDialog>();
  ASSERT_NE(dialog, nullptr);
  SliderTrack* front = dialog->front()->track();
  SliderTrack* rear = dialog->rear()->track();
  EXPECT_EQ(dialog->front()->valueText(), "100");
  // Drops whatever switching on has sent, so that the count at the end covers the two slider moves
  // alone.
  transport.frames.clear();
  // The last pixel inside the track is width() - 1. The front level is moved with the mouse and
  // the rear one with the End key, so both ways of reaching the end are tried.
  QTest::mousePress(front, Qt::LeftButton, Qt::NoModifier, QPoint(front->width() - 1, 30));
  QTest::mouseRelease(front, Qt::LeftButton, Qt::NoModifier, QPoint(front->width() - 1, 30));
  EXPECT_EQ(frequencyMix.front(), 100);
  rear->setFocus(Qt::TabFocusReason);
  QTest::keyClick(rear, Qt::Key_End);
  EXPECT_EQ(frequencyMix.rear(), 100);
  // One frame for each level: the mouse press and release together must not send the front level
  // twice.
  EXPECT_EQ(transport.frames.size(), 2u);
}

TEST_F(InputOutputPageTest, SlaveModeAsksBeforeTickingOnly) {
  Device& device = the<Device>();
  click(page().slaveBox());
  auto* dialog = top<SlaveModeDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->size(), QSize(300, 160));
  EXPECT_EQ(dialog->titleLabel()->text(), "Confirm set to slave mode?");
  click(dialog->cancelButton());
  // Lets work queued by the closing dialog run before the state is read. Cancelling must leave the
  // model, the tick and the recorded frames as they were.
  QCoreApplication::processEvents();
  EXPECT_FALSE(device.bluetoothSlave());
  EXPECT_FALSE(page().slaveBox()->isChecked());
  EXPECT_TRUE(transport.frames.empty());

  click(page().slaveBox());
  // The first dialog has been dismissed, so its pointer must not be used again and the new dialog
  // is looked up.
  dialog = top<SlaveModeDialog>();
  ASSERT_NE(dialog, nullptr);
  click(dialog->okButton());
  QCoreApplication::processEvents();
  EXPECT_TRUE(device.bluetoothSlave());
  EXPECT_TRUE(page().slaveBox()->isChecked());
  EXPECT_EQ(transport.frames.size(), 1u);

  // The way back skips the dialog: the model changes at once and a second frame joins the one from
  // OK.
  click(page().slaveBox());
  EXPECT_EQ(overlay().dialogCount(), 0) << "unticking asks nothing";
  EXPECT_FALSE(device.bluetoothSlave());
  EXPECT_EQ(transport.frames.size(), 2u);
}

TEST_F(InputOutputPageTest, ValueBoxesKeepTheirRanges) {
  struct Case {
    WholeNumberDigitBox* box;
    const char* typed;
    // A function and not a value, because the model has to be read after the typing, not when the
    // table is built.
    std::function<double()> stored;
    double expected;
  };
  // Index 0 is the gate of the high route, the view the page starts on. Each typed value lies
  // outside its range and ends at the nearest limit: 7 becomes 5, -100 becomes -90 and 0 becomes
  // 1.
  Noise& noise = the<Noise>();
  const Case cases[] = {
      {page().masterBox(), "7", [] { return the<Volume>().master(); }, 5},
      {page().thresholdBox(), "-100", [&noise] { return noise.value(0); }, -90},
      {page().timeBox(), "0", [&noise] { return noise.time(0); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    typeAndEnter(c.box->field(), c.typed);
    EXPECT_EQ(c.stored(), c.expected);
    // The box must show the stored number, not what was typed: after "7" it reads "5".
    EXPECT_EQ(c.box->text(), QString::number(c.expected));
  }
}

TEST_F(InputOutputPageTest, GateControlsFollowTheView) {
  Noise& noise = the<Noise>();
  // The three gate controls exist once and are pointed at another gate when the view changes, so
  // the view is chosen before they are used.
  chooseView(InputOutputPage::kMixing);
  click(page().gateBox());
  click(page().standbyBox());
  typeAndEnter(page().thresholdBox()->field(), "-70");
  EXPECT_EQ(noise.isOn(2), 1) << "the mixing view edits gate 2";
  EXPECT_TRUE(noise.standby(2));
  EXPECT_EQ(noise.value(2), -70);
  EXPECT_EQ(noise.isOn(0), 0);

  chooseView(InputOutputPage::kHighRoute);
  EXPECT_FALSE(page().gateBox()->isChecked());
  // Gate 0 still has its own threshold of -65, so the -70 typed in the mixing view has not leaked
  // into it.
  EXPECT_EQ(page().thresholdBox()->text(), "-65");
  // The digital route shows the values entered in the mixing view: both views work on gate 2.
  chooseView(InputOutputPage::kDigitRoute);
  EXPECT_TRUE(page().gateBox()->isChecked());
  EXPECT_TRUE(page().standbyBox()->isChecked());
  EXPECT_EQ(page().thresholdBox()->text(), "-70");
}

TEST_F(InputOutputPageTest, TabStopsAtEveryControlOfTheBarAndRightAtTheValueBoxesOnly) {
  EXPECT_NE(page().viewButton(0)->focusPolicy() & Qt::TabFocus, 0);
  EXPECT_NE(page().mixingButton()->focusPolicy() & Qt::TabFocus, 0);
  // The bottom bar left to right: the value boxes with the check box in front of their group.
  focus(page().masterBox()->field());
  // Each key goes to the widget that the step before has just found focused, so the chain breaks
  // at the first wrong stop.
  QTest::keyClick(page().masterBox()->field(), Qt::Key_Tab);
  EXPECT_TRUE(page().gateBox()->hasFocus());
  QTest::keyClick(page().gateBox(), Qt::Key_Tab);
  EXPECT_TRUE(page().thresholdBox()->field()->hasFocus());
  QTest::keyClick(page().thresholdBox()->field(), Qt::Key_Tab);
  EXPECT_TRUE(page().timeBox()->field()->hasFocus());
  QTest::keyClick(page().timeBox()->field(), Qt::Key_Tab);
  EXPECT_TRUE(page().standbyBox()->hasFocus());

  focus(page().masterBox()->field());
  // From the same start Tab stops at the gate check box, while Right goes directly to the
  // threshold field.
  QTest::keyClick(page().masterBox()->field(), Qt::Key_Right);
  EXPECT_TRUE(page().thresholdBox()->field()->hasFocus()) << "Right passes the check box";
}

}  // namespace
}  // namespace orlivo::testkit
