// Pictures of the equalizer page with a tuned, linked pair of outputs in both languages, for
// looking at. They go to $ORLIVO_SCREENSHOT_DIR when it is set (scripts/screenshots sets it),
// otherwise to a temporary folder. Each picture is checked for the colours the page must show.
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>

#include "app/measure/measurement_overlays.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/equalizer_curve.h"
#include "app/ui/equalizer/equalizer_reset_dialog.h"
#include "app/ui/equalizer/measurement_bar.h"
#include "app/ui/equalizer/output_column.h"
#include "app/ui/equalizer/output_strip.h"
#include "app/ui/equalizer/output_tile.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui_equalizer/page_fixture.h"

namespace orlivo::testkit {
namespace {

class PageScreenshotsTest : public PageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    const QString dir = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR");
    folder = dir.isEmpty() ? temporary.path() : dir;
    chooseLanguage(GetParam());
    // What the application sends every widget when the language changes.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      QEvent change(QEvent::LanguageChange);
      QCoreApplication::sendEvent(widget, &change);
    }
  }

  // Output 5 (and its partner 4, linked) boosted and cut in several bands, a high pass of
  // -24 dB/oct at 80 Hz and a low pass of -12 dB/oct at 8 kHz; output 3 muted, output 12 a
  // lower level.
  void tune() {
    click(page->strip()->linkedButton());
    click(page->strip()->column(5)->tile());
    const struct {
      int band;
      int frequencyHz;
      double gainDb;
      double q;
    } bands[] = {{2, 45, 5.0, 1.4},     {8, 160, -8.0, 2.0},  {14, 630, 4.5, 3.0},
                 {20, 2500, -6.0, 1.0}, {26, 6300, 3.0, 4.0}, {31, 12500, -4.0, 1.5}};
    for (const auto& b : bands) {
      equalizer.setGain(equalizer.editedChannels(), b.band, b.gainDb);
      equalizer.setFrequency(equalizer.editedChannels(), b.band, b.frequencyHz);
      equalizer.setQValue(equalizer.editedChannels(), b.band, b.q);
    }
    crossOver.setHighFrequency(equalizer.editedChannels(), 80);
    crossOver.setHighSlope(equalizer.editedChannels(), -24);
    crossOver.setLowFrequency(equalizer.editedChannels(), 8000);
    crossOver.setLowSlope(equalizer.editedChannels(), -12);
    response.initFilters(the<DataCenter>().activeMode, 5);
    mute.set(3, true);
    volume.setOutput(12, -3.5);
    page->curve()->update();
    paintChart();
  }

  QString save(const QString& name) {
    QCoreApplication::processEvents();
    QString path = folder + "/" + name + "_" + GetParam() + ".png";
    EXPECT_TRUE(saveWidgetPng(window.get(), path)) << path.toStdString();
    return path;
  }

  // The colour of the written picture at a point of `widget` (logical pixels).
  QColor colourAt(const QImage& picture, QWidget* widget, QPointF point) const {
    const QPointF inWindow = QPointF(widget->mapTo(window.get(), QPoint(0, 0))) + point;
    const qreal scale = picture.width() / static_cast<qreal>(window->width());
    return picture.pixelColor((inWindow * scale).toPoint());
  }

  QTemporaryDir temporary;
  QString folder;
};

TEST_P(PageScreenshotsTest, TunedLinkedPair) {
  tune();
  QTest::mouseMove(page->curve(), markerPoint(14));
  const QImage picture(save("equalizer_page"));
  ASSERT_EQ(picture.size() / picture.devicePixelRatio(), QSize(kWidth, kHeight));
  // Tiles 4 and 5 in the accent colour, the others dim; LINKED checked.
  for (int output : {4, 5}) {
    OutputTile* tile = page->strip()->column(output)->tile();
    EXPECT_EQ(colourAt(picture, tile, {4, tile->height() / 2.0}).rgb(), theme::kAccent.rgb())
        << output;
  }
  OutputTile* other = page->strip()->column(6)->tile();
  EXPECT_NE(colourAt(picture, other, {4, other->height() / 2.0}).rgb(), theme::kAccent.rgb());
  EXPECT_TRUE(page->strip()->linkedButton()->isChecked());
  // A marker in its colour where the chart puts band 8 (160 Hz, -8 dB).
  EqualizerCurve* chart = page->curve();
  const CurveGeometry geometry(QSizeF(chart->size()));
  const QPointF marker(geometry.xOf(160), geometry.yOf(-8));
  EXPECT_EQ(colourAt(picture, chart, marker + QPointF(-4.5, 0)).rgb(), theme::kChartMarker.rgb());
}

TEST_P(PageScreenshotsTest, ResetDialog) {
  tune();
  click(page->strip()->resetButton());
  auto* dialog = qobject_cast<EqualizerResetDialog*>(overlay->topDialog());
  ASSERT_NE(dialog, nullptr);
  const QImage picture(save("equalizer_reset_dialog"));
  EXPECT_FALSE(picture.isNull());
  EXPECT_EQ(dialog->accessibleText(),
            GetParam() == std::string("zh") ? "确认重置？" : "Confirm reset?");
}

// The pixels of the chart in `colour` (within a small distance, for anti-aliasing).
int pixelsOfColour(const QImage& picture, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <
          30) {
        ++count;
      }
    }
  }
  return count;
}

// A measured car response on output 5 against the default house curve: the measurement, the
// dashed target and the predicted result; then a suggestion previewed (its bands ringed) and
// applied.
TEST_P(PageScreenshotsTest, MeasurementBeforeAndAfterASuggestion) {
  tune();
  std::vector<MeasuredPoint> points;
  for (double f = 20.0; f <= 20001.0; f *= std::exp2(1.0 / 24.0)) {
    auto bump = [f](double centreHz, double octaves, double db) {
      const double x = std::log2(f / centreHz) / octaves;
      return db * std::exp(-x * x);
    };
    points.push_back({f, 84.0 + 2.5 * std::log10(f / 1000.0) + bump(70, 0.4, 7) +
                             bump(300, 0.6, -5) + bump(1800, 0.3, 6) + bump(4200, 0.05, -12) +
                             bump(11000, 0.5, -4) - 18.0 / (1.0 + std::pow(f / 45.0, 4))});
  }
  auto& overlays = context.get<MeasurementOverlays>();
  overlays.load(5, "car.txt", points);
  overlays.setSmoothing(5, Smoothing::kTwelfth);
  overlays.setHouseTarget(5, HouseCurve{});
  page->curve()->update();
  const QImage measured(save("equalizer_measurement"));
  EXPECT_GT(pixelsOfColour(measured, theme::kChartPredicted), 300);
  // The target is a thin dashed line: fewer pixels keep its exact colour.
  EXPECT_GT(pixelsOfColour(measured, theme::kChartTarget), 20);
  click(page->measurementBar()->suggestButton());
  ASSERT_TRUE(overlays.of(5)->suggestion.has_value());
  save("equalizer_measurement_suggested");
  click(page->measurementBar()->applyButton());
  EXPECT_FALSE(overlays.of(5)->suggestion.has_value());
  save("equalizer_measurement_applied");
}

INSTANTIATE_TEST_SUITE_P(Languages, PageScreenshotsTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orlivo::testkit
