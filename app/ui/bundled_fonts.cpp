/*
 * Adds a folder's font files to the application's fonts in name order and counts those that Qt
 * accepted.
 */
#include "app/ui/bundled_fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace orlivo {

int loadBundledFonts(const QString& folder, const Logger& log) {
  const QDir dir(folder);
  if (!dir.exists()) {
    return 0;
  }
  int added = 0;
  const QStringList files =
      dir.entryList({QStringLiteral("*.ttc"), QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                    QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const QString path = dir.filePath(name);
    // Qt returns -1 for a file it cannot load; with one such file among three, the result is 2.
    if (QFontDatabase::addApplicationFont(path) < 0) {
      log.warning("orlivo: " + QDir::toNativeSeparators(path).toStdString() + " is not a font");
      continue;
    }
    ++added;
  }
  return added;
}

}  // namespace orlivo
