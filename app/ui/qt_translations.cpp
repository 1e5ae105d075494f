/*
 * Holds one translator and a flag that says whether the application uses it. showChinese()
 * switches between the two states and does nothing when already in the one asked for; the
 * destructor takes the same path to remove the translator.
 */
#include "app/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace orlivo {

QtTranslations::~QtTranslations() { showChinese(false); }

bool QtTranslations::showChinese(bool chinese) {
  if (chinese == _installed) {
    return true;
  }
  if (!chinese) {
    QCoreApplication::removeTranslator(&_translator);
    _installed = false;
    return true;
  }
  // Beside the program first (a deployed build carries its own), then where Qt keeps them.
  const QLocale simplifiedChinese(QLocale::Chinese, QLocale::SimplifiedChineseScript,
                                  QLocale::China);
  for (const QString& folder :
       {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    // The first folder with a loadable file ends the search, even when installing it then fails.
    if (_translator.load(simplifiedChinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         folder)) {
      _installed = QCoreApplication::installTranslator(&_translator);
      return _installed;
    }
  }
  return false;
}

}  // namespace orlivo
