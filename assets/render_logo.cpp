// Draws the application logo (assets/images/logo.png): an accent-coloured badge with equalizer
// bars and the name. Rendered at three times its 40-point display height so it stays sharp.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: orlivo-render-logo LOGO.png [ICON.ico]\n", stderr);
    return 2;
  }
  constexpr int kScale = 3;
  constexpr int kHeight = 40 * kScale;
  constexpr int kWidth = 150 * kScale;
  const QColor accent = QColor::fromRgba(0xFFF5795E);

  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  // Badge: a rounded square with five bars shaped like an equalizer curve.
  const QRectF badge(2 * kScale, 2 * kScale, 36 * kScale, 36 * kScale);
  painter.setPen(Qt::NoPen);
  painter.setBrush(accent);
  painter.drawRoundedRect(badge, 8 * kScale, 8 * kScale);
  const double heights[] = {0.35, 0.62, 0.85, 0.55, 0.3};
  const double barWidth = 4.0 * kScale;
  const double gap = 2.5 * kScale;
  const double left = badge.center().x() - (5 * barWidth + 4 * gap) / 2;
  painter.setBrush(Qt::white);
  for (int i = 0; i < 5; ++i) {
    double h = heights[i] * (badge.height() - 12 * kScale);
    QRectF bar(left + i * (barWidth + gap), badge.bottom() - 6 * kScale - h, barWidth, h);
    painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
  }

  // Name, light grey with the accent on the first letter.
  QFont font("DejaVu Sans");
  font.setPixelSize(22 * kScale);
  font.setBold(true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5 * kScale);
  painter.setFont(font);
  QRectF textBox(46 * kScale, 0, kWidth - 46 * kScale, kHeight);
  painter.setPen(accent);
  painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, "O");
  const double oWidth = painter.fontMetrics().horizontalAdvance("O") + 1.5 * kScale;
  painter.setPen(QColor(0xEE, 0xEE, 0xEE));
  painter.drawText(textBox.adjusted(oWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "RLIVO");
  painter.end();

  if (!image.save(argv[1], "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  if (argc > 2) {
    // The window icon: the badge alone, square.
    QImage icon =
        image.copy(badge.adjusted(-2 * kScale, -2 * kScale, 2 * kScale, 2 * kScale).toRect())
            .scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(argv[2])) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
