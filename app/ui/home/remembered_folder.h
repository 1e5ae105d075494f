#pragma once

#include <QString>

namespace orlivo {

// The folder a kind of file dialog starts in, remembered across runs in the application's
// settings: the folder of the last file chosen there while it still exists, else the user's
// documents folder (never the process's working directory).
class RememberedFolder {
 public:
  // `kind` names the dialog ("presets", "measurements"); each kind remembers its own folder.
  explicit RememberedFolder(QString kind);

  QString folder() const;
  // Remembers the folder of `chosenFile` for this and later runs.
  void remember(const QString& chosenFile);

 private:
  QString key() const;

  QString _kind;
};

}  // namespace orlivo
