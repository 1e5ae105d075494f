// What the equalizer chart draws: dashes, texts, the curve's floor, sharpness at every device
// pixel ratio, and a picture of a tuned channel for looking at.
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/curve_text.h"
#include "app/ui/theme.h"
#include "tests/support/the.h"
#include "tests/ui_equalizer/curve_fixture.h"

namespace orlivo::testkit {
namespace {

TEST(DashSegments, ThreePixelDashesTwoPixelGapsTheLastCutAtTheEnd) {
  struct Case {
    QLineF line;
    std::vector<QLineF> dashes;
  };
  const Case cases[] = {
      {QLineF(0, 0, 12, 0), {QLineF(0, 0, 3, 0), QLineF(5, 0, 8, 0), QLineF(10, 0, 12, 0)}},
      {QLineF(0, 0, 3, 0), {QLineF(0, 0, 3, 0)}},
      {QLineF(0, 0, 5, 0), {QLineF(0, 0, 3, 0)}},
      {QLineF(4, 20, 4, 27), {QLineF(4, 20, 4, 23), QLineF(4, 25, 4, 27)}},
      {QLineF(1, 1, 1, 1), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dashSegments(c.line), c.dashes) << c.line.length();
  }
}

TEST(CurveText, DecimalsAreTheShortestFormWithAFractionalDigit) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{6.0, "6.0"},   {0.0, "0.0"},   {-12.0, "-12.0"},
                        {2.25, "2.25"}, {-0.1, "-0.1"}, {0.7, "0.7"},
                        {10.0, "10.0"}, {1.3, "1.3"},   {-29.75, "-29.75"}};
  for (const Case& c : cases) {
    EXPECT_EQ(curve_text::decimalText(c.value), QString::fromLatin1(c.text)) << c.value;
  }
}

TEST(CurveGeometry, MapsTheCornersOfThePlotAndBack) {
  const CurveGeometry geometry(QSizeF(745, 455));
  EXPECT_DOUBLE_EQ(geometry.xOf(20), 25);
  EXPECT_NEAR(geometry.xOf(20000), 725, 1e-9);
  EXPECT_DOUBLE_EQ(geometry.yOf(10), 30);
  EXPECT_DOUBLE_EQ(geometry.yOf(-30), 430);
  EXPECT_DOUBLE_EQ(geometry.gainDbAt(70), 6);
  EXPECT_EQ(geometry.frequencyHzAt(geometry.xOf(1000)), 1000);
  EXPECT_EQ(geometry.frequencyHzAt(25), 20);
  EXPECT_EQ(geometry.frequencyHzAt(0), 16);  // not limited: left of the axis is below 20 Hz
}

TEST(CurveGeometry, APointerFarOutsideThePlotStillGivesAFrequencyAnIntHolds) {
  const CurveGeometry geometry(QSizeF(745, 455));
  // Far right (a second monitor) used to overflow the conversion and snap to 20 Hz.
  EXPECT_EQ(geometry.frequencyHzAt(3000), 1000000);
  EXPECT_EQ(geometry.frequencyHzAt(1e9), 1000000);
  EXPECT_EQ(geometry.frequencyHzAt(-3000), 1);
  EXPECT_EQ(geometry.frequencyHzAt(-1e9), 1);
  EXPECT_EQ(geometry.frequencyHzAt(geometry.xOf(200000)), 200000) << "not limited to the axis";
}

bool isCurveColour(QColor colour) {
  return colour.red() > 200 && colour.green() > 90 && colour.green() < 160 && colour.blue() < 130;
}

// Rows of the column at x where the curve colour is painted.
std::vector<int> curveRows(const QImage& image, int x) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    if (isCurveColour(image.pixelColor(x, y))) {
      rows.push_back(y);
    }
  }
  return rows;
}

TEST_F(CurveTest, LevelsBelowThirtyDbLieOnTheAxisAndLevelsAboveTenRiseAboveTheGrid) {
  struct Case {
    double gainDb;
    double drawnY;
  };
  for (Case c : {Case{-45.0, 430.0}, Case{12.0, 10.0}}) {
    response.initFilters(the<DataCenter>().activeMode, 0);
    for (int band = 0; band < kBandCount; ++band) {
      response.changePeekFilter(band, 1000, band == 5 ? c.gainDb : 0.0, 1.0);
    }
    curve->update();
    const QImage image = render(curve.get());
    const QPolygonF points = EqualizerCurvePainter::curvePolygon(
        CurveGeometry(QSizeF(kWidth, kHeight)), response.freqGainPairs());
    const double lowestY = std::max_element(points.begin(), points.end(), [](QPointF a, QPointF b) {
                             return a.y() < b.y();
                           })->y();
    const double highestY =
        std::min_element(points.begin(), points.end(), [](QPointF a, QPointF b) {
          return a.y() < b.y();
        })->y();
    EXPECT_NEAR(c.gainDb < 0 ? lowestY : highestY, c.drawnY, 0.01) << c.gainDb;
    const qreal ratio = image.devicePixelRatio();
    const std::vector<int> rows = curveRows(image, qRound(421 * ratio));
    ASSERT_FALSE(rows.empty()) << c.gainDb;
    EXPECT_LE(std::abs(rows.front() / ratio - c.drawnY), 2.0) << c.gainDb;
    EXPECT_LE(std::abs(rows.back() / ratio - c.drawnY), 2.0) << c.gainDb;
  }
}

// Device rows of a column that differ from the bare background, between two device rows.
int paintedRows(const QImage& image, int x, int fromRow, int toRow) {
  const QColor background = image.pixelColor(x, fromRow);
  int painted = 0;
  for (int y = fromRow; y <= toRow; ++y) {
    painted += image.pixelColor(x, y) != background ? 1 : 0;
  }
  return painted;
}

TEST_F(CurveTest, GridLinesStayOneLogicalPixelSharpAtEveryDevicePixelRatio) {
  // x = 105 is at the start of a dash of the +10 dB line (y = 30), away from vertical lines and
  // from the curve.
  for (int ratio : {1, 2}) {
    QImage image(kWidth * ratio, kHeight * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    curve->render(&image);
    EXPECT_EQ(paintedRows(image, 105 * ratio, 22 * ratio, 38 * ratio), ratio) << ratio;
    // The marker of band 5 sits at the same logical place.
    const QPointF centre = markerOf(5).centre * ratio;
    EXPECT_EQ(image.pixelColor(QPointF(centre.x() + 4.5 * ratio, centre.y()).toPoint()).rgb(),
              theme::kChartMarker.rgb())
        << ratio;
  }
}

TEST_F(CurveTest, PictureOfATunedChannel) {
  setBand(2, 45, 5.0, 1.4);
  setBand(8, 160, -8.0, 2.0);
  setBand(14, 630, 4.5, 3.0);
  setBand(20, 2500, -6.0, 1.0);
  setBand(26, 6300, 3.0, 4.0);
  store.activeMode.crossOvers[0] = {80, -24, 8000, -12};
  response.initFilters(the<DataCenter>().activeMode, 0);
  QWidget page;
  page.setAutoFillBackground(true);
  QPalette palette = page.palette();
  palette.setColor(QPalette::Window, theme::kPage);
  page.setPalette(palette);
  page.resize(kWidth, kHeight);
  curve->setParent(&page);
  curve->move(0, 0);
  showAndWait(&page);
  QTest::mouseMove(curve.get(), pointOf(14));
  ASSERT_EQ(curve->hoveredBand(), 14);

  QTemporaryDir temporary;
  const QString folder = qEnvironmentVariable("ORLIVO_SCREENSHOT_DIR", temporary.path());
  const QString path = folder + "/equalizer_curve.png";
  ASSERT_TRUE(saveWidgetPng(&page, path));
  const QImage written(path);
  // The file holds device pixels (QT_SCALE_FACTOR=2 doubles them).
  const qreal ratio = page.devicePixelRatio();
  ASSERT_EQ(written.size(), QSize(kWidth, kHeight) * ratio);
  // The high pass pulls 40 Hz down by about 24 dB (4th order, one octave below 80 Hz) on top of
  // the nearby band: the curve passes far below the 0 dB line there.
  const CurveGeometry geometry(QSizeF(kWidth, kHeight));
  const std::vector<int> rows = curveRows(written, qRound(geometry.xOf(40) * ratio));
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.front(), geometry.yOf(-12) * ratio);
  const QPointF insideMarker = (markerOf(8).centre + QPointF(-5, 0)) * ratio;
  EXPECT_EQ(written.pixelColor(insideMarker.toPoint()).rgb(), theme::kChartMarker.rgb());
  curve->setParent(nullptr);
}

}  // namespace
}  // namespace orlivo::testkit
