// The shared buttons: drawn from what their caller passes, and reporting presses without changing
// themselves.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <functional>
#include <memory>

#include "app/ui/controls/arrow_check_button.h"
#include "app/ui/controls/arrow_painter.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/controls/rounded_check_button.h"
#include "app/ui/theme.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::pixelAt;
using testkit::render;
using testkit::UiTest;

// The window becomes the parent of each placed button and so deletes it, which is why the tests
// can create buttons with a bare new and never free them.
class Buttons : public UiTest {
 protected:
  // Puts the button on a shown dark window so it is painted and can be clicked.
  template <class B>
  B* place(B* button) {
    // setParent() leaves a widget hidden even when its new parent is visible, so show() has to
    // come after it.
    button->setParent(&_window);
    button->move(10, 10);
    // Takes the larger value for each side: a hint of 80 by 20 becomes 80 by 40, so small buttons
    // still leave room for clicks and pixel checks.
    button->resize(button->sizeHint().expandedTo(QSize(60, 40)));
    button->show();
    return button;
  }

  void SetUp() override {
    _window.resize(300, 200);
    _window.setStyleSheet("background: black");
    showAndWait(&_window);
  }

  QWidget _window;
};

// One button and the look expected of it. withAction doubles as an expectation: the button must be
// enabled, and count a press, exactly when it was given an action.
struct ActionButtonCase {
  const char* name;
  bool highlight;
  bool withAction;
  QColor fill;
  QColor text;
};

class ActionButtons : public Buttons, public ::testing::WithParamInterface<ActionButtonCase> {};

TEST_P(ActionButtons, DrawAndReactByTheirAction) {
  const ActionButtonCase& c = GetParam();
  int presses = 0;
  // Stays empty when the case has no action; the button takes an empty function as "nothing to do"
  // and must then be disabled.
  std::function<void()> action;
  if (c.withAction) {
    action = [&presses] { ++presses; };
  }
  ClickButton* button = c.highlight ? new HighlightButton({"RESET", "恢复"}, action)
                                    : new ClickButton({"SAVE", "保存"}, action);
  place(button);
  EXPECT_EQ(button->fillColor(), c.fill);
  EXPECT_EQ(button->textColor(), c.text);
  EXPECT_EQ(button->isEnabled(), c.withAction);
  // The click is sent to the disabled buttons too, whose count has to stay at 0.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, c.withAction ? 1 : 0);
}

// The two cases without an action share the faint fill and differ only in the text: the plain
// button greys it, the highlighted one keeps kText.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionButtons,
    ::testing::Values(ActionButtonCase{"Click", false, true, theme::kButtonFill, theme::kText},
                      ActionButtonCase{"ClickWithoutAction", false, false, theme::kButtonFaintFill,
                                       theme::kDisabledText},
                      ActionButtonCase{"Highlight", true, true, theme::kButtonFill, theme::kText},
                      ActionButtonCase{"HighlightWithoutActionKeepsWhiteText", true, false,
                                       theme::kButtonFaintFill, theme::kText}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts without an action, gains one and loses it again. Only the click in between may count, so
// two clicks give one press.
TEST_F(Buttons, ClickButtonGainsAndLosesItsAction) {
  int presses = 0;
  auto* button = place(new ClickButton({"WRITE", "写入DSP"}, nullptr));
  button->setAction([&presses] { ++presses; });
  QTest::mouseClick(button, Qt::LeftButton);
  button->setAction(nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(button->textColor(), theme::kDisabledText);
}

TEST_F(Buttons, CheckedDisabledCheckButtonKeepsAccentAndIgnoresPresses) {
  int reports = 0;
  auto* button = place(new CheckButton(
      true, [&reports](bool) { ++reports; }, {"LINKED", "联调"},
      CheckButtonStyle{.enabled = false}));
  EXPECT_EQ(button->fillColor(), theme::kAccent);
  EXPECT_EQ(button->textColor(), theme::kDisabledText);
  // Reads a painted pixel close to the left edge, since fillColor() alone would not show that the
  // accent reaches the screen.
  EXPECT_EQ(pixelAt(button, QPoint(3, button->height() / 2)), theme::kAccent);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(reports, 0);
}

TEST_F(Buttons, CheckButtonReportsTheOppositeAndWaitsForItsCaller) {
  std::vector<bool> reports;
  auto* button =
      place(new CheckButton(false, [&reports](bool on) { reports.push_back(on); }, {"ON", "开"}));
  EXPECT_EQ(button->fillColor(), theme::kButtonFill);
  QTest::mouseClick(button, Qt::LeftButton);
  // Only this check notices a button that flips itself: setChecked(true) would then change nothing
  // and the two reports below would come out the same.
  EXPECT_FALSE(button->isChecked()) << "the caller decides the new state";
  button->setChecked(true);  // the caller redraws with its model's new value
  QTest::mouseClick(button, Qt::LeftButton);
  // The first click came while the button was off and asks for true, the second after
  // setChecked(true) and asks for false.
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  EXPECT_EQ(button->fillColor(), theme::kAccent);
}

TEST_F(Buttons, PressingALabelButtonChangesNothing) {
  auto* button = place(new LabelButton({"Version: 1.2", "版本：1.2"}));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->fillColor(), theme::kButtonFill);
  EXPECT_EQ(button->textColor(), theme::kText);
  // Compared pixel by pixel with a picture taken after the click, so a pressed look that stayed
  // behind would fail the test.
  QImage before = render(button);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(render(button), before);
}

TEST_F(Buttons, RoundedCheckButtonShowsOnUntilRedrawn) {
  std::vector<bool> reports;
  auto* button =
      place(new RoundedCheckButton(true, [&reports](bool on) { reports.push_back(on); }));
  // Replaces the size chosen by place(), so that the points below are known: the centre is (49,
  // 39) and the sampled pixel (49, 59).
  button->resize(100, 80);
  const QPoint centre = button->rect().center();
  EXPECT_EQ(button->stateText(), "ON");
  EXPECT_EQ(pixelAt(button, centre + QPoint(0, 20)), theme::kOn);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(button->stateText(), "ON");
  EXPECT_EQ(pixelAt(button, centre + QPoint(0, 20)), theme::kOn);
  // Outside the disc (the corner of its space) is not the button.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  // Still the single report of the click on the centre; the corner click added none.
  EXPECT_EQ(reports.size(), 1u);
  button->setChecked(false);
  EXPECT_EQ(button->stateText(), "OFF");
  EXPECT_EQ(pixelAt(button, centre + QPoint(0, 20)), theme::kGrey);
}

// Unlike CheckButton, this one does not report the opposite of its state: it is already checked,
// yet both clicks report true. The points lie near opposite corners, bottom left and top right of
// 50 by 120, so the whole rectangle has to react and not just the drawn arrow.
TEST_F(Buttons, ArrowCheckButtonReportsTrueFromAnywhere) {
  std::vector<bool> reports;
  auto* button = place(new ArrowCheckButton(true, [&reports](bool on) { reports.push_back(on); }));
  button->resize(50, 120);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 110));
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(48, 2));
  EXPECT_EQ(reports, (std::vector<bool>{true, true}));
}

TEST(ArrowPainter, TriangleOnTopOfAVerticalLine) {
  QImage image(50, 100, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  ArrowPainter::paint(painter, QSizeF(50, 100));
  painter.end();
  // The image starts transparent, so alpha shows where something was painted; the limit of 200
  // leaves out faint, smoothed edge pixels. The colour itself is compared once, at the end.
  auto isGrey = [&image](int x, int y) { return image.pixelColor(x, y).alpha() > 200; };
  EXPECT_TRUE(isGrey(25, 6)) << "inside the triangle";
  EXPECT_TRUE(isGrey(21, 9)) << "near the triangle's base";
  EXPECT_TRUE(isGrey(25, 60)) << "on the line";
  EXPECT_TRUE(isGrey(25, 98)) << "the line reaches the bottom";
  // With (21, 9) inside and (17, 9) outside, the triangle's left edge at that height lies 4 to 8
  // pixels from the middle at x 25.
  EXPECT_FALSE(isGrey(17, 9)) << "beyond the base corner";
  EXPECT_FALSE(isGrey(30, 60)) << "beside the line";
  EXPECT_EQ(image.pixelColor(25, 60).rgb(), theme::kGrey.rgb());
}

}  // namespace
}  // namespace orlivo
