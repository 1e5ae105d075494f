#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/platform/log.h"
#include "app/presets/preset_codec.h"
#include "app/ui/home/remembered_folder.h"

namespace orlivo {

class AppContext;
class BackupGuard;
class Effect;
class FileChooser;
class ImportDialog;
class ImportFlow;
class ImportTransfer;
struct ImportOutcome;
class OverlayHost;
class PresetFiles;
class UnwrittenQuestions;
class WrittenState;

// The three flows behind IMPORT, SAVE and WRITE. Files are chosen through the context's
// FileChooser; dialogs and notices appear on the overlay of the window `anchor` is in. The folder
// of the last file chosen is offered first, in this run and the next ones.
class PresetFlows : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kExtension = "tuner";
  static constexpr int kQuestionWidth = 320;
  static constexpr int kQuestionHeight = 110;
  // The questions with three answers need room for a longer row of buttons.
  static constexpr int kChoiceWidth = 420;
  static constexpr int kChoiceHeight = 150;

  // Uses the context's FileChooser, which must be provided before.
  PresetFlows(AppContext& context, QWidget* anchor);

  // Called once a flow has ended: true when it did what it was asked, false when it was cancelled
  // or failed.
  using Done = std::function<void(bool done)>;

  // Asks for a file and writes the six stored modes and the device-wide values to it; a notice
  // names the file, or says the save failed, in which case an existing file is left as it was. An
  // existing file is replaced only after a question that names it. While the live tuning is not
  // written, it first asks whether to save what plays (the working copy in its mode's place) or
  // the stored modes only.
  void save();
  // Asks for a file and saves what plays to it, without the question about what to save.
  void saveWhatPlays(const Done& done);
  // Asks for a preset file and imports it as importFile does, the question about an unwritten
  // live tuning coming before the file dialog.
  void import();
  // While the live tuning is not written, first says that it will be kept only in the backup and
  // asks whether to go on. Then opens the import dialog at once and backs up the stored modes;
  // then, once the file has been read (and a file that would switch Bluetooth slave mode on has
  // asked), the store takes it, every page redraws and the transfer into the processor starts with
  // slice 0. A file that is not a valid preset sends nothing: the dialog closes and a notice says
  // why. Declining to go on without a backup, or closing the dialog before the file is read,
  // changes nothing. An import cut short says after which slice and asks the processor for its
  // parameters again.
  void importFile(const QString& path);
  // A preset file opened from outside (the command line, the file manager): asks whether to import
  // it, by its name; CONTINUE goes on as importFile does, CANCEL changes nothing. A path where no
  // file is gets the notice of a file that is not a preset at once, without a question.
  void offerImport(const QString& path);
  // Shows "Select mode"; the chosen mode receives the working copy (after a backup when it held a
  // tuning) and the processor is asked to store it there.
  void write();
  // WRITE without the dialog, into mode `mode` (0..5): the stored modes are backed up first when
  // it holds a tuning, then it takes the working copy and the processor is asked to store it.
  void writeInto(int mode, const Done& done);

  // The questions asked while the live tuning is not written.
  UnwrittenQuestions& unwritten() const { return *_unwritten; }
  // The path a save writes to: ".tuner" appended unless the path already ends with it, in any
  // letter case.
  static QString withPresetExtension(const QString& path);
  QString lastFolder() const { return _folder.folder(); }

 private:
  OverlayHost* overlay() const;
  void remember(const QString& path);
  // Saves to `chosen` with the preset suffix, first asking before replacing a file the file
  // dialog could not have asked about (it saw the name without the suffix).
  void chooseAndSave(PresetContent content, const Done& done);
  void saveAfterAsking(const QString& chosen, PresetContent content, const Done& done);
  void saveTo(const QString& path, PresetContent content, const Done& done);
  // The import itself, once the question about the unwritten tuning is behind: the dialog shows
  // the import flow's progress and asks its questions.
  void startImport(const QString& path);
  // Asks the question of a file that would switch Bluetooth slave mode on.
  void askAboutSlaveMode(const std::function<void(bool yes)>& answer);
  // What the user hears of an import's end: a file that is not a preset closes the dialog with a
  // notice; an import cut short says after which slice.
  void showImportOutcome(const ImportOutcome& outcome, const QPointer<ImportDialog>& dialog);

  FileChooser& _chooser;
  ImportTransfer& _transfer;
  Effect& _effect;
  BackupGuard& _guard;
  PresetFiles& _files;
  Log& _diagnosticLog;
  Logger _log;
  ImportFlow& _import;
  WrittenState& _written;
  QWidget* _anchor;
  UnwrittenQuestions* _unwritten;
  RememberedFolder _folder{QStringLiteral("presets")};
};

}  // namespace orlivo
