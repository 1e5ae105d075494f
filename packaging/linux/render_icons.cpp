// Writes the application icon of the hicolor theme at its usual sizes: the badge of the logo
// (assets/images/logo.png, its left square), as FOLDER/NxN/apps/orlivo.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: orlivo-render-icons LOGO.png FOLDER\n", stderr);
    return 2;
  }
  const QImage logo(QString::fromLocal8Bit(argv[1]));
  if (logo.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  // The badge fills the logo's height at its left end.
  const QImage badge = logo.copy(0, 0, logo.height(), logo.height());
  const QString folder = QString::fromLocal8Bit(argv[2]);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = dir + QStringLiteral("/orlivo.png");
    if (!QDir().mkpath(dir) ||
        !badge.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(file)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
