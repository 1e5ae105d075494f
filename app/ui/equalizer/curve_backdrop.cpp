/*
 * Renders the unchanging layer of the chart into an image and copies that image to the screen.
 * paint() compares the requested size and the device pixel ratio with those of the stored image
 * and calls rebuild() when either differs or no image exists. rebuild() fills the background, then
 * draws the grids and the labels over it, taking their positions from one CurveGeometry so that
 * lines and labels agree.
 */
#include "app/ui/equalizer/curve_backdrop.h"

#include <QPaintDevice>
#include <QStaticText>
#include <array>
#include <cmath>
#include <utility>

#include "app/ui/equalizer/curve_geometry.h"
#include "app/ui/equalizer/curve_text.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

constexpr int kLabelPixels = 10;
// Level grid lines: +10, 0, -10 and -20 dB (-30 dB is the solid frequency axis).
constexpr int kLevelGridLines = 4;
// Frequency labels sit 15 pixels above the bottom edge, level labels in the left margin.
constexpr qreal kFrequencyLabelRise = 15.0;
constexpr qreal kLevelLabelX = 12.5;

struct Label {
  int frequencyHz;
  const char* text;
};

// Each of these frequencies also has a line in gridFrequenciesHz(), but not the reverse: 60, 80
// and 90 Hz, for instance, get a line without a label, since lines crowd towards the end of a
// decade.
constexpr std::array<Label, 18> kFrequencyLabels{{{20, "20"},
                                                  {30, "30"},
                                                  {40, "40"},
                                                  {50, "50"},
                                                  {70, "70"},
                                                  {100, "100"},
                                                  {200, "200"},
                                                  {300, "300"},
                                                  {500, "500"},
                                                  {700, "700"},
                                                  {1000, "1K"},
                                                  {2000, "2K"},
                                                  {3000, "3K"},
                                                  {4000, "4K"},
                                                  {5000, "5K"},
                                                  {7000, "7K"},
                                                  {10000, "10K"},
                                                  {20000, "20K"}}};

// The position in this array is the index given to levelOfLine(): entry 4 is 10 - 40 = -30 dB. It
// has one entry more than there are dashed lines, for the frequency axis.
constexpr std::array<const char*, 5> kLevelLabels{"10", "0", "-10", "-20", "-30"};

// Level grid lines and level labels go every 10 dB from the top (+10 dB) down.
double levelOfLine(int index) { return CurveGeometry::kTopDb - 10.0 * index; }

void drawDashed(QPainter& painter, const QLineF& line) {
  const std::vector<QLineF> dashes = dashSegments(line);
  painter.drawLines(dashes.data(), static_cast<int>(dashes.size()));
}

void drawGrids(QPainter& painter, const CurveGeometry& geometry) {
  painter.setPen(QPen(theme::kChartGrid, 1));
  for (int i = 0; i < kLevelGridLines; ++i) {
    const qreal y = geometry.yOf(levelOfLine(i));
    drawDashed(painter, QLineF(CurveGeometry::kLeft, y, geometry.plotRight(), y));
  }
  for (int frequencyHz : CurveBackdrop::gridFrequenciesHz()) {
    const qreal x = geometry.xOf(frequencyHz);
    drawDashed(painter,
               QLineF(x, CurveGeometry::kVerticalLineInset, x, geometry.verticalLineBottom()));
  }
}

void drawLabels(QPainter& painter, const CurveGeometry& geometry) {
  const QFont font = curve_text::chartFont(kLabelPixels);
  painter.setFont(font);
  painter.setPen(theme::kText);
  const qreal labelY = geometry.height() - kFrequencyLabelRise;
  for (const Label& label : kFrequencyLabels) {
    curve_text::drawCentred(painter, QPointF(geometry.xOf(label.frequencyHz), labelY),
                            curve_text::prepared(QString::fromLatin1(label.text), font));
  }
  // On a chart 300 pixels high one dB takes (300 - 55) / 40 = 6.125 pixels, so "0" (k = 1) is
  // centred at y = 30 + 61.25 = 91.25.
  for (std::size_t k = 0; k < kLevelLabels.size(); ++k) {
    const QPointF centre(kLevelLabelX, geometry.yOf(levelOfLine(static_cast<int>(k))));
    curve_text::drawCentred(painter, centre,
                            curve_text::prepared(QString::fromLatin1(kLevelLabels[k]), font));
  }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<int>& CurveBackdrop::gridFrequenciesHz() {
  static const std::vector<int> frequencies{
      20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,   600,
      700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
  return frequencies;
}

void CurveBackdrop::paint(QPainter& painter, QSizeF size) {
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // The ratio is part of the key because moving the window to a screen with another scale changes
  // the pixels needed while the logical size stays the same.
  if (_image.isNull() || size != _size || ratio != _devicePixelRatio) {
    rebuild(size, ratio);
  }
  painter.drawImage(QPointF(0, 0), _image);
}

void CurveBackdrop::rebuild(QSizeF size, qreal devicePixelRatio) {
  _size = size;
  _devicePixelRatio = devicePixelRatio;
  // Rounded up so that a fractional last row or column is still covered: 101 logical pixels at
  // ratio 1.5 make 151.5, hence 152.
  const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                     static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
  _image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  // Set before the painter is opened, so that the drawing below works in logical pixels, as
  // CurveGeometry does.
  _image.setDevicePixelRatio(devicePixelRatio);
  // A new QImage holds undefined pixels; the fill gives each one a value.
  _image.fill(theme::kChartBackground);
  QPainter painter(&_image);
  const CurveGeometry geometry(size);
  // Grid lines are axis-parallel and one pixel wide: drawn without anti-aliasing they stay
  // crisp at every device pixel ratio.
  drawGrids(painter, geometry);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawLabels(painter, geometry);
}

}  // namespace orlivo
