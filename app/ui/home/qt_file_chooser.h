#pragma once

#include "app/ui/home/file_chooser.h"

namespace orlivo {

// The file dialogs of Qt: the platform's native dialogs where it has them (Windows, macOS, most
// Linux desktops), Qt's own elsewhere. Each dialog is modal over the active window.
class QtFileChooser : public FileChooser {
 public:
  void chooseSaveFile(const QString& title, const QString& folder, const QString& extension,
                      Done done) override;
  void chooseOpenFile(const QString& title, const QString& folder, const QString& extension,
                      Done done) override;
  void chooseMeasurementFile(const QString& title, Done done) override;
};

}  // namespace orlivo
