/*
 * Runs the modal file pickers and hands the chosen path to a callback, with an empty string
 * standing for a cancelled dialog. Saving returns to the caller at once and calls back when the
 * dialog finishes, whereas both open pickers block and call back before they return. The preset
 * pickers start in the folder they are given; the measurement picker looks up and updates its own
 * remembered folder.
 */
#include "app/ui/home/qt_file_chooser.h"

#include <QApplication>
#include <QFileDialog>

#include "app/ui/bilingual.h"
#include "app/ui/home/remembered_folder.h"

namespace orlivo {

namespace {

// With the extension "tuner" the English filter reads "Presets (*.tuner)".
QString filterFor(const QString& extension) {
  return tr2("Presets", "预设文件") + " (*." + extension + ")";
}

}  // namespace

void QtFileChooser::chooseSaveFile(const QString& title, const QString& folder,
                                   const QString& extension, Done done) {
  auto* dialog = new QFileDialog(QApplication::activeWindow(), title, folder, filterFor(extension));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // With the suffix the dialog knows the real file name, so its question before replacing a
  // file asks about the file that would be replaced: "car" is car.tuner.
  dialog->setDefaultSuffix(extension);
  // The lambda owns `done`, because chooseSaveFile has returned by the time the dialog finishes.
  QObject::connect(
      dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        done(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QString());
      });
  dialog->open();
}

void QtFileChooser::chooseOpenFile(const QString& title, const QString& folder,
                                   const QString& extension, Done done) {
  done(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder,
                                    filterFor(extension)));
}

void QtFileChooser::chooseMeasurementFile(const QString& title, Done done) {
  const QString filter = tr2("Measurements", "测量文件") + " (*.txt *.frd *.csv);;" +
                         tr2("All files", "所有文件") + " (*)";
  RememberedFolder measurements(QStringLiteral("measurements"));
  const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                    measurements.folder(), filter);
  // A cancelled dialog leaves the remembered folder as it was.
  if (!path.isEmpty()) {
    measurements.remember(path);
  }
  done(path);
}

}  // namespace orlivo
