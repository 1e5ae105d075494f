// What assistive technology sees: the window's accessibility tree holds the page buttons, the
// close control and every value box of the controls gallery, by role and by name, in the active
// language.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <set>
#include <utility>

#include "app/ui/controls/numeric_field.h"
#include "app/ui/controls_gallery.h"
#include "app/ui/focus_ring.h"
#include "app/ui/my_home_page.h"
#include "app/ui/theme.h"
#include "app/ui/veltrane_app.h"
#include "tests/support/the.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

// Measures the theme's colours in pairs as they meet on screen. A colour changed in the theme
// fails here with the name of the pair that became too faint.
TEST(Contrast, TextAndIconsStandOutWhereTheirColoursAreOurs) {
  using namespace theme;
  // The card's fill is laid over the page colour first, since the contrast has to be measured
  // against the colour that is finally seen.
  const QColor card = over(kCardFill, kPage);
  // Each row: what is drawn, on what, and the least contrast it needs (4.5 for text, 3 for
  // symbols and the edges of controls).
  const struct {
    const char* what;
    QColor ink;
    QColor ground;
    double least;
  } rows[] = {
      {"text on the page and in dialogs", kText, kPage, 4.5},
      {"secondary text in dialogs", kSecondaryText, kPage, 4.5},
      {"text on the control strip", kText, kStrip, 4.5},
      {"value box text", kText, over(kFieldFill, kPage), 4.5},
      {"dark icon on its chip", kIconDark, kIconChip, 4.5},
      {"an icon's chip on the page", kIconChip, kPage, 3.0},
      {"white icon on the page", kText, kPage, 3.0},
      {"remove cross on an active card", kRemoveCross, card, 3.0},
  };
  for (const auto& row : rows) {
    EXPECT_GE(contrastRatio(row.ink, row.ground), row.least) << row.what;
  }
  // Checks the measure itself at both ends: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and
  // a colour on itself gives 1.
  EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(kAccent, kAccent), 1.0, 1e-9);
}

using testkit::UiTest;
using Node = std::pair<QAccessible::Role, QString>;

// Walks the tree depth first and records the role and name of each node. Equal pairs fall together
// in the set, which is enough to ask whether a control is present but not how often. The depth
// limit of 40 ends the walk if a node should turn up among its own descendants.
void collect(QAccessibleInterface* node, std::set<Node>& out, int depth = 0) {
  if (node == nullptr || depth > 40) {
    return;
  }
  out.insert({node->role(), node->text(QAccessible::Name)});
  for (int i = 0; i < node->childCount(); ++i) {
    collect(node->child(i), out, depth + 1);
  }
}

// One control as it must appear in both languages. The role is the same in each; only the name is
// translated.
struct Expected {
  QAccessible::Role role;
  const char* en;
  const char* zh;
};

const Expected kExpected[] = {
    {QAccessible::Button, "INPUT/OUTPUT", "输入/输出"},
    {QAccessible::Button, "EQ/XOVER", "EQ/分频"},
    {QAccessible::Button, "DELAY/PHASE", "延时/相位"},
    {QAccessible::Button, "ABOUT", "关于"},
    {QAccessible::Button, "Close", "关闭"},
    {QAccessible::EditableText, "route 1 percent", "路由1百分比"},
    {QAccessible::EditableText, "route 2 percent", "路由2百分比"},
    {QAccessible::EditableText, "output 1 delay", "输出1延时"},
    {QAccessible::EditableText, "output 3 level", "输出3电平"},
    {QAccessible::EditableText, "master volume", "主音量"},
    {QAccessible::EditableText, "noise gate 1 level", "噪声门1电平"},
    {QAccessible::EditableText, "noise gate 1 time", "噪声门1时间"},
    {QAccessible::EditableText, "band 5 gain", "频段5增益"},
    {QAccessible::EditableText, "band 5 frequency", "频段5频率"},
    {QAccessible::EditableText, "band 5 Q", "频段5 Q值"},
    {QAccessible::EditableText, "band 6 gain", "频段6增益"},
    {QAccessible::EditableText, "output 1 high-pass frequency", "输出1高通频率"},
    {QAccessible::Slider, "front mix", "前置混音"},
    {QAccessible::Button, "front mix increase", "前置混音增大"},
    {QAccessible::Button, "route 1 percent decrease", "路由1百分比减小"},
    {QAccessible::Button, "WRITE", "写入DSP"},
    {QAccessible::Button, "ON", "开"},
    {QAccessible::StaticText, "Version: 1.0.0", "版本：1.0.0"},
    {QAccessible::StaticText, "OUT 1", "OUT 1"},
};

// Puts the controls gallery in place of the input/output page, so that one window holds the page
// buttons as well as the controls to be looked up.
class Accessibility : public UiTest {
 protected:
  Accessibility() : app(context) {
    app.homePage()->setPage(MyHomePage::kInputOutput, new ControlsGallery(the<Scheduler>()));
    app.resize(1280, 600);
  }

  // A new snapshot on each call. Names are copied into the set, so one taken before a language
  // change keeps the old names.
  std::set<Node> tree() {
    std::set<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(&app), nodes);
    return nodes;
  }

  // The first node of the window's tree named `name`, or none.
  QAccessibleInterface* node(const QString& name) {
    // A std::function, because the lambda has to call itself by name. A node is tested before its
    // children, so the outermost match is returned.
    std::function<QAccessibleInterface*(QAccessibleInterface*)> find =
        [&](QAccessibleInterface* at) -> QAccessibleInterface* {
      if (at->text(QAccessible::Name) == name) {
        return at;
      }
      for (int i = 0; i < at->childCount(); ++i) {
        if (QAccessibleInterface* found = find(at->child(i))) {
          return found;
        }
      }
      return nullptr;
    };
    return find(QAccessible::queryAccessibleInterface(&app));
  }

  // Declared in the derived class, so it is destroyed before the base class and the context it was
  // built with.
  VeltraneApp app;
};

TEST_F(Accessibility, EveryControlHasItsRoleAndNameInBothLanguages) {
  showAndWait(&app);
  std::set<Node> english = tree();
  // The language changes while the window is open, so the names must follow in the existing
  // controls without a new window.
  chooseLanguage("zh");
  std::set<Node> chinese = tree();
  for (const Expected& e : kExpected) {
    EXPECT_TRUE(english.count({e.role, e.en})) << "missing in English: " << e.en;
    EXPECT_TRUE(chinese.count({e.role, QString::fromUtf8(e.zh)})) << "missing in Chinese: " << e.en;
  }
}

TEST_F(Accessibility, ValueBoxesExposeTheirValueAndPageButtonsTheirCheckedState) {
  showAndWait(&app);
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&app);
  QAccessibleInterface* gain = nullptr;
  QAccessibleInterface* firstPage = nullptr;
  // Looks for both nodes in one walk and does not stop early, so with equal names the last one
  // would be kept, unlike node(), which returns the first.
  std::function<void(QAccessibleInterface*)> find = [&](QAccessibleInterface* node) {
    if (node->text(QAccessible::Name) == "band 5 gain") {
      gain = node;
    }
    if (node->text(QAccessible::Name) == "INPUT/OUTPUT") {
      firstPage = node;
    }
    for (int i = 0; i < node->childCount(); ++i) {
      find(node->child(i));
    }
  };
  find(root);
  ASSERT_NE(gain, nullptr);
  ASSERT_NE(firstPage, nullptr);
  EXPECT_EQ(gain->text(QAccessible::Value), "-3.00 dB") << "the number with its unit";
  EXPECT_TRUE(gain->state().editable);
  // The tooltip says the same, made when it is asked for.
  auto* field = qobject_cast<QWidget*>(gain->object());
  ASSERT_NE(field, nullptr);
  // Sent straight to the field, so the test needs neither the mouse pointer nor the tooltip delay.
  // The event carries the same point twice, in the field's and in the screen's coordinates.
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(field, &help);
  EXPECT_EQ(QToolTip::text(), "band 5 gain: -3.00 dB");
  EXPECT_TRUE(firstPage->state().checkable);
  EXPECT_TRUE(firstPage->state().checked);
  // The press action of a page button switches the page, as a click does.
  QAccessibleInterface* about = nullptr;
  std::function<void(QAccessibleInterface*)> findAbout = [&](QAccessibleInterface* node) {
    if (node->text(QAccessible::Name) == "ABOUT") {
      about = node;
    }
    for (int i = 0; i < node->childCount(); ++i) {
      findAbout(node->child(i));
    }
  };
  findAbout(root);
  ASSERT_NE(about, nullptr);
  ASSERT_NE(about->actionInterface(), nullptr);
  // Goes through the interface a screen reader uses, with no mouse event involved, so the page has
  // to change through the action alone.
  about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(app.homePage()->currentPage(), MyHomePage::kAbout);
}

// A screen reader reads a value field's text and number, types into it through the same filter
// as the keyboard, and sets its number as if typed and committed.
TEST_F(Accessibility, ValueFieldsReadAndEditLikeLineEdits) {
  showAndWait(&app);
  QAccessibleInterface* gain = node("band 5 gain");
  ASSERT_NE(gain, nullptr);
  QAccessibleTextInterface* text = gain->textInterface();
  QAccessibleEditableTextInterface* editable = gain->editableTextInterface();
  QAccessibleValueInterface* value = gain->valueInterface();
  // The checks below call all three interfaces, so the test stops here if the field lacks one of
  // them.
  ASSERT_TRUE(text != nullptr && editable != nullptr && value != nullptr);
  // The editable text is the bare number, while the accessible value in the test above carries the
  // unit as well: "-3.00" against "-3.00 dB".
  EXPECT_EQ(text->text(0, text->characterCount()), "-3.00");
  EXPECT_EQ(value->currentValue().toDouble(), -3.0);
  EXPECT_EQ(value->minimumValue().toDouble(), -30.0);
  EXPECT_EQ(value->maximumValue().toDouble(), 10.0);
  EXPECT_EQ(value->minimumStepSize().toDouble(), 0.25);

  editable->replaceText(0, text->characterCount(), "1x");
  EXPECT_EQ(text->text(0, text->characterCount()), "1") << "the letter is dropped as when typed";
  // Inserts at offset 1, behind the "1" that is left, which gives "1.5".
  editable->insertText(1, ".5");
  EXPECT_EQ(text->text(0, text->characterCount()), "1.5");

  // 2.6 is not a multiple of the 0.25 step: 2.6 / 0.25 = 10.4, and the nearest whole step, 10,
  // gives 2.50.
  value->setCurrentValue(2.6);
  EXPECT_EQ(text->text(0, text->characterCount()), "2.50") << "aligned and committed";
  EXPECT_EQ(value->currentValue().toDouble(), 2.5);
  QAccessibleInterface* frequency = node("band 5 frequency");
  ASSERT_NE(frequency, nullptr);
  ASSERT_NE(frequency->valueInterface(), nullptr);
  // A second field with another limit shows that the range belongs to the field and is not shared
  // by all of them.
  EXPECT_EQ(frequency->valueInterface()->maximumValue().toDouble(), 20000.0);
}

}  // namespace
}  // namespace orlivo

namespace orlivo {
namespace {

// Tab and Shift+Tab, and the Left/Right keys of the value fields, as a keyboard user meets them.
class KeyboardOrder : public testkit::UiTest {
 protected:
  KeyboardOrder() : app(context) { app.resize(1280, 720); }

  // Gives the name a screen reader would speak, or an empty string when the widget has no
  // accessible node.
  static QString nameOf(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node != nullptr ? node->text(QAccessible::Name) : QString();
  }
  // The names of the stops Tab visits from `start` until it comes back (at most `limit`).
  QStringList tabStopsFrom(QWidget* start, int limit = 400) {
    start->setFocus(Qt::TabFocusReason);
    QStringList names{nameOf(start)};
    for (int i = 0; i < limit; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == start) {
        break;
      }
      names << nameOf(QApplication::focusWidget());
    }
    return names;
  }

  VeltraneApp app;
};

TEST_F(KeyboardOrder, TabVisitsTheEqualizerPageRowByRowAndNeverTheStrip) {
  showAndWait(&app);
  app.homePage()->setCurrentPage(MyHomePage::kEqualizer);
  auto* linked = app.findChild<QWidget*>("EqLinked");
  ASSERT_NE(linked, nullptr);
  const QStringList stops = tabStopsFrom(linked);
  // Each row begins with its button on the left.
  const qsizetype reset = stops.indexOf("RESET");
  ASSERT_NE(reset, -1) << stops.join(" | ").toStdString();
  // value() gives an empty string past the end of the list, so a RESET in last place fails the
  // comparison instead of reading out of range.
  EXPECT_EQ(stops.value(reset + 1), "Mute, output 1");
  EXPECT_LT(stops.indexOf("Level, output 16"), reset);
  // This also proves that the band field was visited: indexOf gives -1 for a missing name, which
  // cannot be greater than the position of RESET.
  EXPECT_GT(stops.indexOf("Band 1 gain, output 1"), reset);
  for (const char* strip : {"IMPORT", "SAVE", "WRITE", "EQ/XOVER", "CONNECT", "Close", "Undo"}) {
    EXPECT_FALSE(stops.contains(strip)) << strip << " is in the control strip or the top bar";
  }
}

TEST_F(KeyboardOrder, RightGoesFromFieldToFieldPastTheButtonsTabStopsAt) {
  showAndWait(&app);
  app.homePage()->setCurrentPage(MyHomePage::kEqualizer);
  QWidget* lastLevel = nullptr;
  // Searches the whole window by type and accessible name, since the field is not looked up by an
  // object name here.
  for (auto* field : app.findChildren<NumericField*>()) {
    if (nameOf(field) == "Level, output 16") {
      lastLevel = field;
    }
  }
  ASSERT_NE(lastLevel, nullptr);
  lastLevel->setFocus(Qt::TabFocusReason);
  QTest::keyClick(lastLevel, Qt::Key_Right);
  QWidget* next = QApplication::focusWidget();
  // The cast gives null for any widget that is not a numeric field, so landing on a button fails
  // and the message names it.
  EXPECT_NE(qobject_cast<NumericField*>(next), nullptr)
      << "Right landed on " << nameOf(next).toStdString();
}

TEST_F(KeyboardOrder, TheDelayAndRoutingPagesLetTabReachTheirTicksTagsAndBoxes) {
  showAndWait(&app);
  // A page and the role that Tab has to meet somewhere on it.
  struct Case {
    MyHomePage::Page page;
    QAccessible::Role role;
  };
  // Each row: a page, and a kind of control that only the mouse could reach before.
  for (Case c : {Case{MyHomePage::kDelayPhase, QAccessible::CheckBox},
                 Case{MyHomePage::kInputOutput, QAccessible::CheckBox}}) {
    app.homePage()->setCurrentPage(c.page);
    QWidget* first = nullptr;
    // The walk needs a start that can hold the focus, so hidden and disabled widgets are passed
    // over. The focus policy is tested as a bit because stronger policies such as Qt::StrongFocus
    // contain Qt::TabFocus.
    for (QWidget* w : app.homePage()->page(c.page)->findChildren<QWidget*>()) {
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
        first = w;
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    bool reached = false;
    // Stops at the first control with the wanted role. 400 key presses without one count as not
    // reachable.
    for (int i = 0; i < 400 && !reached; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QAccessibleInterface* node =
          QAccessible::queryAccessibleInterface(QApplication::focusWidget());
      reached = node != nullptr && node->role() == c.role;
    }
    EXPECT_TRUE(reached) << "page " << c.page;
  }
}

TEST_F(KeyboardOrder, TheFocusRingFollowsTheKeyboardAndAClickPutsItAway) {
  showAndWait(&app);
  app.homePage()->setCurrentPage(MyHomePage::kEqualizer);
  auto* ring = app.findChild<FocusRing*>("FocusRing");
  ASSERT_NE(ring, nullptr);
  auto* linked = app.findChild<QWidget*>("EqLinked");
  // The focus reason alone must not bring up the ring, although it says Tab. The ring waits for a
  // real key press, which follows below.
  linked->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ring->target(), nullptr) << "no key pressed yet";
  QTest::keyClick(linked, Qt::Key_Tab);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, linked);
  EXPECT_EQ(ring->target(), focused);
  // The control's rectangle is mapped to the window, since its own position is relative to its
  // parent and could not be compared with the ring's geometry.
  const QRect around(focused->mapTo(&app, QPoint(0, 0)), focused->size());
  EXPECT_TRUE(ring->geometry().contains(around)) << "the ring goes around the control";
  // Clicks the control that already has the focus, so the ring has to go because of the mouse and
  // not because the focus moved.
  QTest::mouseClick(focused, Qt::LeftButton);
  EXPECT_EQ(ring->target(), nullptr);
}

}  // namespace
}  // namespace orlivo
