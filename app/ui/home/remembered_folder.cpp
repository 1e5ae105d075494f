#include "app/ui/home/remembered_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace orlivo {

RememberedFolder::RememberedFolder(QString kind) : _kind(std::move(kind)) {}

namespace {

// An ini file on every platform, named explicitly: the application sets no organisation name (the
// backups folder depends on it), and QSettings would otherwise refuse to write.
QSettings settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orlivo"),
                   QStringLiteral("Orlivo"));
}

}  // namespace

QString RememberedFolder::key() const { return QStringLiteral("folders/") + _kind; }

QString RememberedFolder::folder() const {
  QString remembered = settings().value(key()).toString();
  if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
    return remembered;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

void RememberedFolder::remember(const QString& chosenFile) {
  settings().setValue(key(), QFileInfo(chosenFile).absolutePath());
}

}  // namespace orlivo
