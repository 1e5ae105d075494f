// The mix view: slots fed by high-level inputs, slot cards routed to the 14 outputs.
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "app/model/edit_history.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/numbering.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/input_output/drop_column.h"
#include "app/ui/input_output/mix_fragment.h"
#include "app/ui/input_output/mix_slot.h"
#include "app/ui/input_output/output_card.h"
#include "app/ui/input_output/polarity_tag.h"
#include "app/ui/input_output/remove_cross.h"
#include "app/ui/input_output/route_card.h"
#include "app/ui/input_output/source_card.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui_input_output/io_fixture.h"

namespace orlivo::testkit {
namespace {

// Starts each test on the mixing view with empty slots and no recorded frames, so the routes a
// test finds are the ones it made. The tests work through drags, clicks and keys and compare the
// cards with the Mix model.
class MixViewTest : public InputOutputTest {
 protected:
  void SetUp() override {
    // Empty slots to start from (the factory tuning feeds all six).
    for (int s = 0; s < kMixSlotCount; ++s) {
      the<Mix>().removeMix(s);
    }
    transport.frames.clear();
    chooseView(InputOutputPage::kMixing);
    mixView = qobject_cast<MixFragment*>(view(InputOutputPage::kMixing));
    ASSERT_NE(mixView, nullptr);
    ASSERT_TRUE(mixView->isVisible());
  }

  MixFragment* mixView = nullptr;
  // Bound when the test object is built, after the base fixture's constructor has run and the
  // models can be reached.
  Mix& mix = the<Mix>();
};

TEST_F(MixViewTest, InputsFillEmptySlotsOnce) {
  MixSlot* first = mixView->slot(1);
  MixSlot* second = mixView->slot(4);
  ASSERT_TRUE(first->empty());
  // The highlight and the dragging flag hold only while the drag runs, so they are checked inside
  // the callback and again after it.
  ASSERT_TRUE(dragCard(mixView->inputCard(3), [&](const QMimeData& data) {
    EXPECT_TRUE(first->highlighted()) << "empty slots turn red while an input is dragged";
    EXPECT_TRUE(mixView->draggingInput());
    EXPECT_TRUE(dragEnter(first, data));
    EXPECT_TRUE(drop(first, data));
  }));
  EXPECT_FALSE(mixView->draggingInput());
  EXPECT_EQ(mix.inputOfMix(1), 3);
  EXPECT_FALSE(first->empty());
  // Inputs are named in pairs counted from 1: index 3 is the odd half of pair 3 / 2 + 1 = 2, hence
  // "2R".
  EXPECT_EQ(first->card()->name(), "2R");

  // An input may feed one slot at most. The refused drag must leave slot 4 empty and take its
  // highlight away again.
  EXPECT_FALSE(dragAndDrop(mixView->inputCard(3), second)) << "input 3 already feeds slot 1";
  EXPECT_EQ(mix.inputOfMix(4), kEmptyMixSlot);
  EXPECT_TRUE(second->empty());
  EXPECT_FALSE(second->highlighted());
}

TEST_F(MixViewTest, SlotCardsRouteToOutputsAndInputCardsDoNot) {
  mix.setMix(0, 6);
  ASSERT_TRUE(dragAndDrop(mixView->slot(0)->card(), mixView->dropColumn(2)));
  EXPECT_EQ(mix.percentage(kMixGroup, 0, 2), 100);
  // Mind the order: routeCard() takes the output first and then the slot, while percentage() takes
  // the group, the slot and then the output.
  RouteCard* card = mixView->routeCard(2, 0);
  ASSERT_NE(card, nullptr);
  // The route card bears the name of the input behind the slot: index 6 is the even half of pair
  // 4, so "4L".
  EXPECT_EQ(card->name(), "4L");

  // Inputs have to pass through a slot, so an output column turns them away. No slot may gain a
  // route to output 5, and the column must not keep a frame from the refused drag.
  EXPECT_FALSE(dragAndDrop(mixView->inputCard(6), mixView->dropColumn(5)));
  for (int s = 0; s < kMixSlotCount; ++s) {
    EXPECT_EQ(mix.percentage(kMixGroup, s, 5), 0);
  }
  EXPECT_EQ(mixView->dropColumn(5)->frame(), DropColumn::Frame::kNone);
}

TEST_F(MixViewTest, RemovingASlotEmptiesItAndClearsItsRoutes) {
  mix.setMix(2, 9);
  mix.setPercentage(kMixGroup, 2, 0, 100);
  mix.setPercentage(kMixGroup, 2, 13, 70);
  mix.setPercentage(kMixGroup, 2, 15, 30);  // no column in this view
  ASSERT_NE(mixView->routeCard(13, 2), nullptr);
  click(mixView->slot(2)->card()->cross());
  EXPECT_TRUE(mixView->slot(2)->empty());
  EXPECT_EQ(mix.inputOfMix(2), kEmptyMixSlot);
  EXPECT_EQ(mixView->routeCard(0, 2), nullptr);
  EXPECT_EQ(mixView->routeCard(13, 2), nullptr);
  // The columns end at output 13, so this route had no card. It must go too, which shows that
  // removal clears the model and not just the visible cards.
  EXPECT_EQ(mix.percentage(kMixGroup, 2, 15), 0);
}

TEST_F(MixViewTest, ColumnsScrollOnlyWhenTheirCardsDoNotFit) {
  mix.setMix(0, 0);
  mix.setMix(1, 1);
  mix.setPercentage(kMixGroup, 1, 3, 100);
  // Lets the column settle at the height of one card, so that the second card really makes it
  // grow.
  QCoreApplication::processEvents();
  mix.setPercentage(kMixGroup, 0, 3, 100);  // a second card above the first
  QCoreApplication::processEvents();
  DropColumn* column = mixView->dropColumn(3);
  ASSERT_EQ(column->shownCards().size(), 2u);
  // The height must equal the wish for two cards; had it stayed at the size for one, a scroll bar
  // would appear despite the free room.
  EXPECT_EQ(column->height(), column->sizeHint().height()) << "room enough for both";
  EXPECT_FALSE(column->scrollArea()->verticalScrollBar()->isVisible());
}

TEST_F(MixViewTest, FourteenOutputColumns) {
  EXPECT_EQ(mixView->outputCount(), 14);
  EXPECT_EQ(mixView->findChildren<DropColumn*>().size(), 14);
  EXPECT_EQ(mixView->findChildren<OutputCard*>().size(), 14);
}

TEST_F(MixViewTest, WithoutRoutingPermissionOnlyTheSlotCrossesWork) {
  mix.setMix(0, 1);
  mix.setMix(1, 2);
  mix.setPercentage(kMixGroup, 0, 4, 100);
  // Written directly to the store, so the refresh is needed before the cards take up the lost
  // permission.
  the<DeviceState>().routingEditable = false;
  refreshModels();
  EXPECT_FALSE(mixView->inputCard(0)->active());
  EXPECT_FALSE(mixView->slot(0)->card()->active());
  // The callback is empty because it should not run: false means that no drag was started.
  EXPECT_FALSE(dragCard(mixView->inputCard(0), [](const QMimeData&) {}));
  EXPECT_FALSE(dragCard(mixView->slot(0)->card(), [](const QMimeData&) {}));
  // A press on the slot's polarity tag must not invert the phase either.
  click(mixView->slot(1)->card()->tag());
  EXPECT_FALSE(mix.phase(kMixGroup, 1));
  EXPECT_FALSE(mixView->routeCard(4, 0)->cross()->isEnabled());

  // The slot's own cross still works, and it clears the route to output 4 although that route
  // card's cross is disabled.
  click(mixView->slot(0)->card()->cross());
  EXPECT_EQ(mix.inputOfMix(0), kEmptyMixSlot);
  EXPECT_EQ(mix.percentage(kMixGroup, 0, 4), 0);
}

TEST_F(MixViewTest, InputRowTagsStayAtZeroDegrees) {
  // The input is inverted in group 0, the high-level routes. In this view its tag still reads 0°
  // in the plain colour, and a press on it leaves the phase inverted.
  mix.setPhase(0, 5, true);
  PolarityTag* tag = mixView->inputCard(5)->tag();
  EXPECT_EQ(tag->text(), "0°");
  EXPECT_EQ(tag->textColor(), theme::kText);
  click(tag);
  EXPECT_TRUE(mix.phase(0, 5));
}

TEST_F(MixViewTest, OnOffSwitchesMixingFromThisTab) {
  CheckButton* onOff = mixView->onOffButton();
  EXPECT_EQ(onOff->labelText(), "OFF");
  click(onOff);
  FrequencyMix& frequencyMix = the<FrequencyMix>();
  EXPECT_TRUE(frequencyMix.isOn());
  // Switching on from this tab also sets the front level, to 255.
  EXPECT_EQ(frequencyMix.front(), 255);
  EXPECT_TRUE(onOff->isChecked());
  EXPECT_EQ(onOff->labelText(), "ON");
  chooseLanguage("zh");
  EXPECT_EQ(onOff->labelText(), "开");
}

// The switch is not among the models a refresh notifies; the button must follow it all the same,
// or its next press sends the inverse of a stale flag.
TEST_F(MixViewTest, OnOffFollowsTheSwitchAfterARefreshAndAnUndo) {
  EditHistory& history = the<EditHistory>();
  CheckButton* onOff = mixView->onOffButton();
  // Bypasses FrequencyMix, so the button can learn of the change only through the refresh.
  the<DataCenter>().activeMode.frequencyMix[0] = 1;  // as a dump or a mode switch leaves it
  refreshModels();
  EXPECT_TRUE(onOff->isChecked());
  EXPECT_EQ(onOff->labelText(), "ON");
  // The press must start from the stored 1 and turn mixing off. A button still believing in OFF
  // would have switched it on again.
  click(onOff);
  EXPECT_FALSE(the<FrequencyMix>().isOn()) << "the press turns what plays off";

  // Undo brings the switch back to on, and the label has to follow without a refresh from the
  // test.
  ASSERT_TRUE(history.undo());
  EXPECT_TRUE(the<FrequencyMix>().isOn());
  EXPECT_EQ(onOff->labelText(), "ON");
}

TEST_F(MixViewTest, SlotMenuFeedsASlotWithoutADrag) {
  mix.setMix(0, 2);
  SourceCard* card = mixView->inputCard(8);
  focus(card);
  // Return on a focused input card opens the menu, the way to fill a slot from the keyboard.
  QTest::keyClick(card, Qt::Key_Return);
  QMenu* menu = mixView->openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Put into mix slot…");
  // Entries follow the slots from index 0, whereas the message counts from 1. Slot 0 holds input
  // 2, so its entry is disabled; entry 3 then puts input 8 into slot 3.
  EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "slot 1 is taken";
  menu->actions().at(3)->trigger();
  EXPECT_EQ(mix.inputOfMix(3), 8);
}

}  // namespace
}  // namespace orlivo::testkit
