// The three route views driven like a user: cards grasped with the mouse and dragged onto drop
// columns (the drag events reach the targets as Qt delivers them), percentages typed, crosses
// pressed, and routing without a mouse drag through a card's menu.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "app/device/device.h"
#include "app/model/mix.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/ui/controls/arrow_check_button.h"
#include "app/ui/controls/editable_label.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/input_output/drop_column.h"
#include "app/ui/input_output/output_card.h"
#include "app/ui/input_output/polarity_tag.h"
#include "app/ui/input_output/remove_cross.h"
#include "app/ui/input_output/route_card.h"
#include "app/ui/input_output/route_fragment.h"
#include "app/ui/input_output/route_mime.h"
#include "app/ui/input_output/source_card.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui_input_output/io_fixture.h"

namespace orlivo::testkit {
namespace {

using Frame = DropColumn::Frame;

// Shorthand for the route views, shared by the tests below. Mind the argument order: Mix takes
// group, input, output, while routeCard() takes output, input, so the route read with
// mix.percentage(0, 2, 3) has its card at routeCard(3, 2).
class RouteViewsTest : public InputOutputTest {
 protected:
  // The cast gives null for a page position that holds no RouteFragment, and the tests use the
  // result unchecked, so pass route view positions only.
  RouteFragment* fragment(int position) const {
    return qobject_cast<RouteFragment*>(view(position));
  }
  // Every column's frame, in output order.
  static std::vector<Frame> frames(RouteView* view) {
    std::vector<Frame> out;
    out.reserve(view->outputCount());
    for (int o = 0; o < view->outputCount(); ++o) {
      out.push_back(view->dropColumn(o)->frame());
    }
    return out;
  }
  // One frame for all outputs, except `exceptions`.
  static std::vector<Frame> allBut(Frame frame, std::initializer_list<std::pair<int, Frame>> odd) {
    // Sixteen entries, so comparing with frames() also checks that the view has 16 outputs.
    // allBut(Frame::kIdle, {{6, Frame::kNone}}) gives kIdle for 0..5 and 7..15 and kNone for 6;
    // the index is not checked, so it must stay within 0..15.
    std::vector<Frame> out(16, frame);
    for (auto [o, f] : odd) {
      out[o] = f;
    }
    return out;
  }
  Mix& mix = the<Mix>();
};

TEST_F(RouteViewsTest, DroppedInputIsRoutedAtFullLevelThenTypedRemovedAndReset) {
  RouteFragment* high = fragment(InputOutputPage::kHighRoute);
  ASSERT_TRUE(dragAndDrop(high->sourceCard(2), high->dropColumn(3)));
  EXPECT_EQ(mix.percentage(0, 2, 3), 100);
  RouteCard* card = high->routeCard(3, 2);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name(), "2L");
  EXPECT_EQ(card->box()->text(), "100");
  EXPECT_TRUE(card->isVisible());

  typeAndEnter(card->box()->field(), "40");
  EXPECT_EQ(mix.percentage(0, 2, 3), 40);
  scheduler.advance(100);
  const std::size_t sentAt40 = transport.frames.size();
  EXPECT_GE(sentAt40, 1u);

  ASSERT_TRUE(dragAndDrop(high->sourceCard(2), high->dropColumn(3)));
  EXPECT_EQ(mix.percentage(0, 2, 3), 100) << "a second drop resets the level";
  EXPECT_EQ(card->box()->text(), "100");

  // The route goes to 0 and routeCard() forgets the card, yet the pointer is read once more below,
  // so a removed card has to be hidden and not deleted on the spot.
  click(card->cross());
  EXPECT_EQ(mix.percentage(0, 2, 3), 0);
  EXPECT_EQ(high->routeCard(3, 2), nullptr);
  EXPECT_FALSE(card->isVisible());
}

TEST_F(RouteViewsTest, EveryViewRoutesItsOwnGroup) {
  struct Case {
    int position;
    int group;
    int input;
    const char* name;
  };
  // Input names run in left and right pairs: index 15 is pair 15 / 2 + 1 = 8 and odd, so 8R; index
  // 3 gives AUX2R in the same way, and index 1 is the R of a single pair.
  for (const Case& c : {Case{InputOutputPage::kHighRoute, 0, 15, "8R"},
                        Case{InputOutputPage::kLowRoute, 1, 3, "AUX2R"},
                        Case{InputOutputPage::kDigitRoute, 2, 1, "R"}}) {
    SCOPED_TRACE(c.name);
    chooseView(c.position);
    RouteFragment* view = fragment(c.position);
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(dragAndDrop(view->sourceCard(c.input), view->dropColumn(12)));
    EXPECT_EQ(mix.percentage(c.group, c.input, 12), 100);
    ASSERT_NE(view->routeCard(12, c.input), nullptr);
    EXPECT_EQ(view->routeCard(12, c.input)->name(), c.name);
  }
}

TEST_F(RouteViewsTest, FixedAndDeviceNames) {
  auto names = [](RouteFragment* view) {
    QStringList out;
    for (int i = 0; i < view->inputCount(); ++i) {
      out << view->sourceCard(i)->name();
    }
    return out;
  };
  chooseView(InputOutputPage::kLowRoute);
  // The bare 0, 1 and 2 are the positions of HIGH, LOW and DIGIT ROUTE; giving the views another
  // order means changing them here too.
  EXPECT_EQ(names(fragment(1)), (QStringList{"AUX1L", "AUX1R", "AUX2L", "AUX2R"}));
  chooseView(InputOutputPage::kDigitRoute);
  EXPECT_EQ(names(fragment(2)), (QStringList{"L", "R"}));
  chooseView(InputOutputPage::kHighRoute);
  QStringList high = names(fragment(0));
  EXPECT_EQ(high.first(), "1L");
  EXPECT_EQ(high.last(), "8R");
  EXPECT_EQ(fragment(0)->sourceCard(0)->nameLabel()->text(), "1L");

  // Neither refreshModels() nor a turn of the event loop follows, so the labels have to take the
  // new names during the setter calls.
  the<Device>().setInputName(0, "Tweet");
  the<Device>().setOutputName(3, "Sub");
  EXPECT_EQ(fragment(0)->sourceCard(0)->nameLabel()->text(), "Tweet");
  EXPECT_EQ(fragment(0)->outputCard(3)->nameLabel()->text(), "Sub");
  chooseView(1);
  EXPECT_EQ(fragment(1)->outputCard(3)->name(), "Sub");
  EXPECT_EQ(fragment(1)->outputCard(3)->nameLabel(), nullptr) << "plain text outside HIGH ROUTE";
}

TEST_F(RouteViewsTest, RenamingAnInputByDoubleClick) {
  EditableLabel* label = fragment(0)->sourceCard(4)->nameLabel();
  QTest::mouseDClick(label, Qt::LeftButton);
  ASSERT_TRUE(label->isEditing());
  typeText(label->field(), "Door");
  QTest::keyClick(label->field(), Qt::Key_Return);
  EXPECT_EQ(the<Device>().inputName(4), "Door");
  EXPECT_EQ(fragment(0)->sourceCard(4)->nameLabel()->text(), "Door");
}

TEST_F(RouteViewsTest, SelectedOutputIsSharedByAllViews) {
  click(fragment(2)->outputCard(0));  // hidden view: nothing happens
  chooseView(InputOutputPage::kDigitRoute);
  click(fragment(2)->outputCard(9));
  // The choice made in DIGIT ROUTE must show up in HIGH ROUTE, so it cannot be kept by a single
  // view.
  EXPECT_TRUE(fragment(2)->outputCard(9)->selected());
  EXPECT_FALSE(fragment(2)->outputCard(0)->selected());
  chooseView(InputOutputPage::kHighRoute);
  EXPECT_TRUE(fragment(0)->outputCard(9)->selected());
  EXPECT_EQ(pixelAt(fragment(0)->outputCard(9), {3, 12}), theme::kAccent);
}

TEST_F(RouteViewsTest, FramesFollowTheOneHoveringFlagAndSkipDisabledOutputs) {
  // Bit o of masks[1] stands for output o: 0xFFFF with bit 6 cleared is 0xFFBF. The store is
  // written directly, so refreshModels() has to run before the views are checked.
  the<DataCenter>().masks[1] = 0xFFFF & ~(1 << 6);  // output 6 absent
  refreshModels();
  RouteFragment* high = fragment(0);
  ASSERT_EQ(frames(high), allBut(Frame::kNone, {}));
  const int routedBefore = mix.percentage(0, 0, 6);
  QMimeData foreign;
  foreign.setText("2");
  // Starts as true so that the check after the drag passes only if the lambda ran and drop()
  // itself said no.
  bool droppedOnDisabled = true;
  // The lambda runs while the card is being dragged and gets the drag's own data. Starting the
  // drag turns the enabled columns to kIdle, entering one turns them all to kHover, and leaving
  // brings kIdle back; output 6 stays at kNone.
  ASSERT_TRUE(dragCard(high->sourceCard(0), [&](const QMimeData& data) {
    EXPECT_EQ(frames(high), allBut(Frame::kIdle, {{6, Frame::kNone}}));
    EXPECT_TRUE(dragEnter(high->dropColumn(2), data));
    EXPECT_EQ(frames(high), allBut(Frame::kHover, {{6, Frame::kNone}}));
    // Column 9 is drawn although the drag is over column 2: the hover colour belongs to the whole
    // set. The probe is the middle of the top edge, where the frame runs.
    QImage picture = render(high->dropColumn(9));
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 0).red(), theme::kDropHover.red());
    dragLeave(high->dropColumn(2));
    EXPECT_EQ(frames(high), allBut(Frame::kIdle, {{6, Frame::kNone}}));

    EXPECT_FALSE(dragEnter(high->dropColumn(6), data)) << "a disabled output refuses";
    EXPECT_EQ(frames(high), allBut(Frame::kIdle, {{6, Frame::kNone}}));
    droppedOnDisabled = drop(high->dropColumn(6), data);

    EXPECT_FALSE(dragEnter(high->dropColumn(4), foreign)) << "data of another program";
    EXPECT_EQ(frames(high), allBut(Frame::kIdle, {{6, Frame::kNone}}));
  }));
  EXPECT_FALSE(droppedOnDisabled);
  EXPECT_EQ(mix.percentage(0, 0, 6), routedBefore);
  EXPECT_EQ(frames(high), allBut(Frame::kNone, {}));
  QImage idle = render(high->dropColumn(9));
  EXPECT_EQ(idle.pixelColor(idle.width() / 2, 0), theme::kPage) << "no frame once the drag ended";
}

TEST_F(RouteViewsTest, WithoutRoutingPermissionOnlyNamesStayEditable) {
  RouteFragment* high = fragment(0);
  // Set while routing is still allowed, so that a card exists whose field and cross can be checked
  // after the permission goes.
  mix.setPercentage(0, 1, 5, 60);
  the<DeviceState>().routingEditable = false;
  refreshModels();
  SourceCard* source = high->sourceCard(1);
  EXPECT_FALSE(source->active());
  EXPECT_FALSE(dragCard(source, [](const QMimeData&) {})) << "an inactive card is not dragged";
  RouteCard* card = high->routeCard(5, 1);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->box()->field()->isEnabled());
  EXPECT_FALSE(card->cross()->isEnabled());
  click(card->cross());
  click(source->tag());
  EXPECT_EQ(mix.percentage(0, 1, 5), 60);
  EXPECT_FALSE(mix.phase(0, 1));
  EXPECT_EQ(source->tag()->textColor(), theme::kDisabledText);
  // A polarity change is sent at once, as PolarityTagFlipsTheInput shows, so an empty list also
  // proves that the click on the tag did nothing.
  EXPECT_TRUE(transport.frames.empty());
}

TEST_F(RouteViewsTest, PolarityTagFlipsTheInput) {
  PolarityTag* tag = fragment(0)->sourceCard(3)->tag();
  EXPECT_EQ(tag->text(), "0°");
  click(tag);
  EXPECT_TRUE(mix.phase(0, 3));
  EXPECT_EQ(tag->text(), "180°");
  EXPECT_EQ(tag->textColor(), theme::kInvertedText);
  EXPECT_EQ(transport.frames.size(), 1u) << "sent at once";
  chooseLanguage("zh");
  EXPECT_EQ(tag->text(), "反相");
}

TEST_F(RouteViewsTest, KeyboardRoutingSendsWhatADropSends) {
  RouteFragment* high = fragment(0);
  // The drop's single frame is kept as the yardstick. The route then goes back to 0, and the list
  // is cleared only after the scheduler has let that change out; clearing earlier would leave a
  // second frame for the final count.
  ASSERT_TRUE(dragAndDrop(high->sourceCard(5), high->dropColumn(3)));
  scheduler.advance(100);
  ASSERT_EQ(transport.frames.size(), 1u);
  const Bytes dropped = transport.frames.back();
  mix.setPercentage(0, 5, 3, 0);
  scheduler.advance(100);
  transport.frames.clear();

  SourceCard* card = high->sourceCard(5);
  focus(card);
  ASSERT_TRUE(card->hasFocus());
  QTest::keyClick(card, Qt::Key_Return);
  QMenu* menu = high->openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 16);
  EXPECT_EQ(menu->title(), "Route to output…");
  EXPECT_EQ(menu->activeAction(), menu->actions().at(0)) << "the keyboard starts on output 1";
  // The window's own look, and every choice in the accessibility tree.
  EXPECT_EQ(pixelAt(menu, QPoint(menu->width() / 2, 2)), theme::kPage);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->childCount(), 16);
  EXPECT_EQ(face->child(3)->role(), QAccessible::MenuItem);
  EXPECT_TRUE(face->child(3)->text(QAccessible::Name).startsWith("Output 4"));
  // From action 0, three presses of Down reach action 3, which is output index 3 and reads "Output
  // 4" because the texts count from 1.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(menu, Qt::Key_Down);
  }
  QTest::keyClick(menu, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(mix.percentage(0, 5, 3), 100);
  ASSERT_NE(high->routeCard(3, 5), nullptr);
  scheduler.advance(100);
  ASSERT_EQ(transport.frames.size(), 1u);
  EXPECT_EQ(transport.frames.back(), dropped);
}

// The window system hands a drag to the widget under the pointer or its nearest parent that takes
// drops: over an output's card, its arrow or its list of cards, that is the output's column.
TEST_F(RouteViewsTest, ACardDroppedAnywhereOnAnOutputsColumnRoutesThere) {
  RouteFragment* high = fragment(0);
  mix.setPercentage(0, 3, 5, 0);
  mix.setPercentage(0, 3, 6, 0);
  ASSERT_TRUE(dragAndDropOnto(high->sourceCard(3), high->arrow(5)));
  EXPECT_NE(high->routeCard(5, 3), nullptr);
  ASSERT_TRUE(dragAndDropOnto(high->sourceCard(3), high->outputCard(6)));
  EXPECT_NE(high->routeCard(6, 3), nullptr);
}

TEST_F(RouteViewsTest, ScreenReadersRouteThroughTheCardsAction) {
  // 0xFFFF without bit 0 is 0xFFFE, so output 0 is disabled. Its action stays in the menu but
  // cannot be chosen, which keeps action index and output index equal: action 10 routes to output
  // 10.
  the<DataCenter>().masks[1] = 0xFFFF & ~(1 << 0);
  refreshModels();
  SourceCard* card = fragment(0)->sourceCard(7);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(card);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), "Input 4R");
  ASSERT_NE(face->actionInterface(), nullptr);
  face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QMenu* menu = fragment(0)->openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "a disabled output cannot be chosen";
  menu->actions().at(10)->trigger();
  EXPECT_EQ(mix.percentage(0, 7, 10), 100);
}

TEST_F(RouteViewsTest, PercentageStepsUpdateCardsInPlace) {
  RouteFragment* high = fragment(0);
  // The card must exist before the objects are counted: going from no route to 50 would make one,
  // while 51 to 100 may only change it.
  mix.setPercentage(0, 0, 0, 50);
  int made = 0;
  int destroyed = 0;
  QObject listening;  // goes first, taking the connections with it
  for (QObject* object : high->findChildren<QObject*>()) {
    QObject::connect(object, &QObject::destroyed, &listening, [&destroyed] { ++destroyed; });
  }
  const auto before = high->findChildren<QObject*>().size();
  for (int level = 51; level <= 100; ++level) {
    mix.setPercentage(0, 0, 0, level);
  }
  // Equal counts alone would miss a card that is deleted and built anew, since one goes and one
  // comes; the destroyed signal catches that.
  made = static_cast<int>(high->findChildren<QObject*>().size() - before);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(high->routeCard(0, 0)->box()->text(), "100");
}

TEST_F(RouteViewsTest, SixteenBySixteenRoutesStayApartAndReachable) {
  for (int i = 0; i < 16; ++i) {
    for (int o = 0; o < 16; ++o) {
      mix.setPercentage(0, i, o, 100);
    }
  }
  QCoreApplication::processEvents();
  RouteFragment* high = fragment(0);
  // A null rectangle intersects nothing, so column 0 passes the overlap check without a special
  // case.
  QRect previous;
  for (int o = 0; o < 16; ++o) {
    DropColumn* column = high->dropColumn(o);
    const QRect area(column->mapTo(high, QPoint(0, 0)), column->size());
    EXPECT_GE(area.width(), theme::kDropColumnMinWidth - 1);
    EXPECT_FALSE(area.intersects(previous)) << "columns " << o - 1 << " and " << o;
    EXPECT_LT(area.bottom(), high->sourceCard(0)->mapTo(high, QPoint(0, 0)).y());
    previous = area;
    std::vector<RouteCard*> cards = high->routeCards(o);
    ASSERT_EQ(cards.size(), 16u);
    // bottom() is the last row inside a card, y + height - 1, so a greater y means the two cards
    // share no row. The list must come in top to bottom order.
    for (std::size_t k = 1; k < cards.size(); ++k) {
      EXPECT_GT(cards[k]->y(), cards[k - 1]->geometry().bottom());
    }
    EXPECT_TRUE(column->scrollArea()->verticalScrollBar()->isVisible());
    // The last card can be scrolled into view.
    column->scrollArea()->ensureWidgetVisible(cards.back());
    const QPoint last = cards.back()->mapTo(column, QPoint(0, cards.back()->height() - 1));
    EXPECT_TRUE(column->rect().contains(last));
  }
}

}  // namespace
}  // namespace orlivo::testkit
