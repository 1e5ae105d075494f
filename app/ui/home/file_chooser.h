#pragma once

#include <QString>
#include <functional>

namespace orlivo {

class QtFileChooser;

// Where the preset flows ask the user for a file: the platform's file dialogs in the application,
// a scripted answer in tests. `done` hears the chosen path, or an empty text when the user
// cancelled; it may be called before the request returns.
class FileChooser {
 public:
  using DefaultImplementation = QtFileChooser;
  using Done = std::function<void(const QString& path)>;

  virtual ~FileChooser() = default;

  // A file to write, titled `title`, offering files ending in "." + `extension`, starting in
  // `folder` (empty: the platform's choice).
  virtual void chooseSaveFile(const QString& title, const QString& folder, const QString& extension,
                              Done done) = 0;
  // One existing file to read, with the same parameters.
  virtual void chooseOpenFile(const QString& title, const QString& folder, const QString& extension,
                              Done done) = 0;
  // One measurement or target file to read (a text export, .frd or .csv); by default the open
  // dialog for ".txt" files.
  virtual void chooseMeasurementFile(const QString& title, Done done) {
    chooseOpenFile(title, {}, QStringLiteral("txt"), std::move(done));
  }
};

}  // namespace orlivo
