// Pictures of the input/output page in both languages: each routing view with a few routes, the
// high-level view with all 16 outputs fed by all 16 inputs, a drag in progress and the two
// dialogs. They go to $ORLIVO_SCREENSHOT_DIR when it is set (scripts/screenshots sets it),
// otherwise to a temporary folder that is removed afterwards. Each picture is checked for the
// page's size and for the colours it must show.
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "app/device/device.h"
#include "app/model/frequency_mix.h"
#include "app/model/mix.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/input_output/drop_column.h"
#include "app/ui/input_output/mix_fragment.h"
#include "app/ui/input_output/page_check_box.h"
#include "app/ui/input_output/route_fragment.h"
#include "app/ui/input_output/source_card.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui_input_output/io_fixture.h"

namespace orlivo::testkit {
namespace {

class InputOutputScreenshotsTest : public InputOutputTest,
                                   public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
    folder = dir.isEmpty() ? temporary.path() : dir;
    chooseLanguage(GetParam());
    // A processor with custom names, one absent output and one inverted input.
    the<Device>().setInputName(0, "Tweet");
    the<Device>().setOutputName(0, "FL-Hi");
    the<DataCenter>().masks[1] = 0xFFFF & ~(1 << 11);
    Mix& mix = the<Mix>();
    mix.setPhase(0, 1, true);
    mix.setPercentage(0, 0, 0, 100);
    mix.setPercentage(0, 1, 0, 45);
    mix.setPercentage(0, 2, 2, 80);
    mix.setPercentage(1, 0, 4, 100);
    mix.setPercentage(2, 1, 6, 100);
    refreshModels();
  }

  // Saves the page and checks the picture's size and that `colour` is drawn in it.
  void shoot(const QString& name, const QColor& colour) {
    QCoreApplication::processEvents();
    QString path = folder + "/" + name + "_" + GetParam() + ".png";
    ASSERT_TRUE(saveWidgetPng(&window(), path)) << path.toStdString();
    QImage written(path);
    ASSERT_EQ(written.size() / written.devicePixelRatio(), window().size());
    bool found = false;
    for (int y = 0; y < written.height() && !found; y += 1) {
      for (int x = 0; x < written.width() && !found; ++x) {
        found = written.pixelColor(x, y).rgb() == colour.rgb();
      }
    }
    EXPECT_TRUE(found) << name.toStdString() << " shows no " << colour.name().toStdString();
  }

  QTemporaryDir temporary;
  QString folder;
};

TEST_P(InputOutputScreenshotsTest, EachView) {
  shoot("io_high_route", theme::kAccent);
  chooseView(InputOutputPage::kLowRoute);
  shoot("io_low_route", theme::kAccent);
  chooseView(InputOutputPage::kDigitRoute);
  shoot("io_digit_route", theme::kAccent);
  chooseView(InputOutputPage::kMixing);
  the<Mix>().setPercentage(3, 0, 1, 100);
  the<Mix>().removeMix(4);
  shoot("io_mixing", theme::kAccent);
}

TEST_P(InputOutputScreenshotsTest, AllSixteenOutputsRouted) {
  for (int i = 0; i < 16; ++i) {
    for (int o = 0; o < 16; ++o) {
      the<Mix>().setPercentage(0, i, o, 100);
    }
  }
  shoot("io_high_route_full", theme::kAccent);
}

TEST_P(InputOutputScreenshotsTest, DragInProgress) {
  auto* high = qobject_cast<RouteFragment*>(view(InputOutputPage::kHighRoute));
  ASSERT_TRUE(dragCard(high->sourceCard(3), [&](const QMimeData& data) {
    ASSERT_TRUE(dragEnter(high->dropColumn(5), data));
    shoot("io_drag_hover", theme::kDropHover);
  }));
  chooseView(InputOutputPage::kMixing);
  auto* mixView = qobject_cast<MixFragment*>(view(InputOutputPage::kMixing));
  the<Mix>().removeMix(5);
  ASSERT_TRUE(dragCard(mixView->inputCard(7),
                       [&](const QMimeData&) { shoot("io_mix_input_drag", theme::kDropHover); }));
}

TEST_P(InputOutputScreenshotsTest, Dialogs) {
  click(page().slaveBox());
  shoot("io_slave_dialog", theme::kPage);
  overlay().close(overlay().topDialog());
  the<DeviceState>().protocolVersion = 1;
  refreshModels();
  the<FrequencyMix>().turn(true);
  click(page().mixingButton());
  shoot("io_mixing_dialog", theme::kOn);
}

// A card's route menu in the window's own look (a popup, so it is drawn on its own).
TEST_P(InputOutputScreenshotsTest, RouteMenu) {
  auto* high = qobject_cast<RouteFragment*>(view(InputOutputPage::kHighRoute));
  SourceCard* card = high->sourceCard(2);
  card->setFocus(Qt::TabFocusReason);
  QTest::keyClick(card, Qt::Key_Return);
  QMenu* menu = high->openMenu();
  ASSERT_NE(menu, nullptr);
  QCoreApplication::processEvents();
  const QString path = folder + "/io_route_menu_" + GetParam() + ".png";
  ASSERT_TRUE(saveWidgetPng(menu, path)) << path.toStdString();
  EXPECT_EQ(QImage(path).pixelColor(menu->width() / 2, 2).rgb(), theme::kPage.rgb());
  menu->close();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, InputOutputScreenshotsTest, ::testing::Values("en", "zh"));

}  // namespace
}  // namespace orlivo::testkit
