// The painting shortcuts a page's repaint relies on: text laid out once and drawn as drawText
// draws it, drawings shared between widgets through one pixmap, and value fields that paint their
// own box yet keep the size and place the style sheet gave them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "app/ui/controls/numeric_field.h"
#include "app/ui/prepared_text.h"
#include "app/ui/shared_drawing.h"
#include "app/ui/theme.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::UiTest;

// Large enough for the areas used below, so the canvas edge does not cut a drawing and hide a
// difference.
constexpr QSize kCanvas(160, 60);

// A new QImage holds undefined pixels. Filling it gives both pictures of a comparison the same
// opaque start.
QImage blankCanvas() {
  QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(40, 40, 44));
  return image;
}

// The largest difference of any colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b) {
  // Alpha is left out. For (40, 40, 44) against (42, 40, 41) the channel differences are 2, 0 and
  // 3, so that pixel yields 3. Both pictures must have the same size, as `a` alone sets the loop
  // bounds.
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      QColor p = a.pixelColor(x, y);
      QColor q = b.pixelColor(x, y);
      largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())});
    }
  }
  return largest;
}

class SharedPainting : public UiTest {};

// `what` names the case in a failure message; the other fields are passed unchanged to both ways
// of drawing.
struct TextCase {
  const char* what;
  QString text;
  QRectF area;
  int flags;
};

// Draws each case once with QPainter::drawText and once with PreparedText, then demands identical
// pixels. The inner scopes end each painter before its image is compared.
TEST_F(SharedPainting, PreparedTextDrawsWhatDrawTextDraws) {
  const QFont font = theme::font(14, QFont::Light);
  const std::vector<TextCase> cases = {
      {"centred", "CANCEL", {3, 2, 90, 30}, Qt::AlignCenter},
      {"centred in a fractional area", "100", {2.5, 1.5, 37.25, 21.75}, Qt::AlignCenter},
      {"top left", "Tweet", {4, 4, 100, 40}, Qt::AlignLeft | Qt::AlignTop},
      {"bottom right", "-12.50", {0, 0, 150, 50}, Qt::AlignRight | Qt::AlignBottom},
      {"Chinese", QString::fromUtf8("取消 高通"), {5, 5, 120, 30}, Qt::AlignCenter},
      {"wider than the area: clipped", "DISCONNECT NOW", {10, 10, 40, 20}, Qt::AlignCenter},
      {"wider than the area, not clipped",
       "DISCONNECT NOW",
       {10, 10, 40, 20},
       Qt::AlignCenter | Qt::TextDontClip},
      {"two lines (drawText's own)", "HIGH\nROUTE", {0, 0, 160, 60}, Qt::AlignCenter},
      {"wrapped (drawText's own)",
       "LOW ROUTE AND MORE",
       {0, 0, 60, 60},
       Qt::AlignCenter | Qt::TextWordWrap},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    QImage expected = blankCanvas();
    {
      QPainter painter(&expected);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(c.area, c.flags, c.text);
    }
    QImage drawn = blankCanvas();
    // A new object for each case, so no layout is carried over from the case before.
    PreparedText prepared;
    {
      QPainter painter(&drawn);
      painter.setPen(Qt::white);
      // The font is handed over as an argument; this painter's own font is left unset on purpose
      // of the comparison with the direct drawing above.
      prepared.paint(painter, c.area, c.flags, c.text, font);
    }
    EXPECT_EQ(drawn, expected);
  }
}

// One PreparedText serves all three calls, so a layout kept from the previous call would show up
// as a difference.
TEST_F(SharedPainting, PreparedTextFollowsANewTextAndFont) {
  PreparedText prepared;
  const QRectF area(0, 0, 160, 60);
  auto paintBoth = [&](const QString& text, const QFont& font) {
    QImage expected = blankCanvas();
    QImage drawn = blankCanvas();
    QPainter direct(&expected);
    direct.setFont(font);
    direct.setPen(Qt::white);
    direct.drawText(area, Qt::AlignCenter, text);
    QPainter viaPrepared(&drawn);
    viaPrepared.setPen(Qt::white);
    prepared.paint(viaPrepared, area, Qt::AlignCenter, text, font);
    // Both painters must have finished before their images are read and returned as a verdict.
    direct.end();
    viaPrepared.end();
    return drawn == expected;
  };
  EXPECT_TRUE(paintBoth("100", theme::font(14)));
  EXPECT_TRUE(paintBoth("45", theme::font(14))) << "a new text is laid out again";
  EXPECT_TRUE(paintBoth("45", theme::font(20))) << "so is a new font";
}

// Paints a rounded box the way the shared drawing does and counts how often it is really drawn.
struct CountedBox {
  int drawn = 0;
  void paint(QPainter& painter, const QRectF& area, const QColor& fill) {
    // The key holds what the box looks like, here its fill. Size and position are not put in; they
    // reach paintShared through `area`.
    LookKey look('T');
    look << fill;
    // Runs when the box really has to be drawn, which is what `drawn` counts. It must draw into
    // `target` at `shape`, not at `area` on the caller's painter, because the target can be the
    // shared pixmap.
    paintShared(painter, area, look.bytes(), [&](QPainter& target, const QRectF& shape) {
      ++drawn;
      target.setRenderHint(QPainter::Antialiasing);
      target.setPen(Qt::NoPen);
      target.setBrush(fill);
      target.drawRoundedRect(shape, 4, 4);
    });
  }
};

// The count goes 1 for the ten equal boxes, then 4 after the half-pixel shift, the new width and
// the new fill, then 6 after two equal boxes on the scaled painter.
TEST_F(SharedPainting, AnEqualDrawingIsDrawnOnceWhereverItIsPainted) {
  // A fill of its own, so no other test's drawing is in the shared cache already.
  const QColor fill(1, 2, 3);
  const QColor other(3, 2, 1);
  CountedBox box;
  QImage image = blankCanvas();
  QPainter painter(&image);
  for (int x = 0; x < 100; x += 10) {
    box.paint(painter, QRectF(x, 5, 30, 20), fill);
  }
  EXPECT_EQ(box.drawn, 1) << "ten equal boxes at whole-pixel places share one drawing";
  box.paint(painter, QRectF(0.5, 5, 30, 20), fill);
  box.paint(painter, QRectF(0, 5, 31, 20), fill);
  box.paint(painter, QRectF(0, 5, 30, 20), other);
  EXPECT_EQ(box.drawn, 4) << "another place within a pixel, size or look is another drawing";
  // From here on, equal boxes are drawn again each time, so the count rises by two and not by one.
  painter.scale(2, 2);
  box.paint(painter, QRectF(0, 5, 30, 20), fill);
  box.paint(painter, QRectF(0, 5, 30, 20), fill);
  EXPECT_EQ(box.drawn, 6) << "a scaled painter draws directly each time";
}

TEST_F(SharedPainting, ASharedBoxLooksLikeTheBoxDrawnDirectly) {
  // One area on whole pixels, one on half pixels and one on quarter pixels, as the place within a
  // pixel changes the smoothed edges.
  const std::vector<QRectF> areas = {{10, 10, 60, 30}, {10.5, 10.5, 59, 29}, {3.25, 7.75, 41, 17}};
  const RoundedBox box{QColor(0, 0, 0, 70), theme::kButtonBorder, 1.0, 4.0};
  for (const QRectF& area : areas) {
    SCOPED_TRACE(area.x());
    QImage direct = blankCanvas();
    {
      QPainter painter(&direct);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(box.outline, box.outlineWidth));
      painter.setBrush(box.fill);
      painter.drawRoundedRect(area, box.radius, box.radius);
    }
    QImage shared = blankCanvas();
    {
      QPainter painter(&shared);
      paintRoundedBox(painter, area, box);
    }
    // The fill is translucent, so going through a pixmap blends in two steps, each rounded to
    // whole channel values. A difference of 2 out of 255 is accepted for that.
    EXPECT_LE(largestDifference(shared, direct), 2) << "only rounding of the blend may differ";
  }
}

// Compares the self-painted field with a plain QLineEdit under the theme's style sheet, at two
// font sizes.
TEST_F(SharedPainting, AValueFieldKeepsTheSizeOfAStyleSheetField) {
  for (int pixelSize : {11, 14}) {
    SCOPED_TRACE(pixelSize);
    NumericField field({"level", "电平"}, {});
    QLineEdit sheetField;
    sheetField.setStyleSheet(theme::fieldStyle());
    // The cast gives both list entries the same pointer type. Font and margins must be equal,
    // since both feed into the size hints.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&field), &sheetField}) {
      edit->setFont(theme::font(pixelSize));
      edit->setTextMargins(2, 0, 2, 0);
    }
    EXPECT_EQ(field.sizeHint(), sheetField.sizeHint());
    EXPECT_EQ(field.minimumSizeHint(), sheetField.minimumSizeHint());
  }
}

}  // namespace
}  // namespace orlivo
