#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/device/device.h"
#include "app/model/import_transfer.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/status.h"
#include "app/presets/backup_writer.h"
#include "app/presets/preset_files.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"

namespace orlivo {

// How an import went, as far as the user hears of it.
struct ImportOutcome {
  enum class Kind {
    // No backup, and the user chose not to go on; or the progress was closed before the backup
    // was on disk. Nothing was read or sent.
    kCancelled,
    // The file is not a valid preset (status says why): nothing was sent, the store is as it was.
    kNotAPreset,
    // The progress was closed before what was read could be applied: nothing applied or sent.
    kDismissed,
    // Every slice reached the processor.
    kFinished,
    // Only the first slicesSent slices reached the processor, which is asked for its parameters.
    kStoppedShort,
  };

  Kind kind = Kind::kCancelled;
  int slicesSent = 0;
  Status status = Status::success();
};

// IMPORT of a preset file into the store and the processor, safe for the live tuning: the stored
// modes are backed up first (an import goes on without a backup only when the user says so),
// the file is read completely before anything is applied, and a file that is not a valid preset
// sends nothing and leaves the store as it was. Once read (and once a file that would make the
// processor a Bluetooth slave has been agreed to), the store takes the whole file, every page
// redraws and the slices go out one per acknowledgement through the transfer, whose progress a
// dialog shows. The questions and the texts are the user interface's: the flow asks through the
// callbacks of a run and reports its outcome as a value.
class ImportFlow {
 public:
  // Replaces `store` with what was read; redraws and asks through `device`; publishes on `bus`;
  // sends the slices through `transfer`; backs up through `backups`; a line about each import
  // goes to `log`; the file is read through `files`.
  using Collaborators = orlivo::Collaborators<DataCenter, Device, BroadcastReceiver, ImportTransfer,
                                              BackupWriter, PresetFiles, Log>;
  ImportFlow(DataCenter& store, Device& device, BroadcastReceiver& bus, ImportTransfer& transfer,
             BackupWriter& backups, PresetFiles& files, Log& log);

  // An answer to one of the flow's questions: true for yes.
  using Answer = std::function<void(bool yes)>;
  // What a run asks and tells; a question left unset is answered no.
  struct Run {
    // The backup could not be written: import without one?
    std::function<void(Answer goOn)> withoutBackup;
    // The file would make the processor a Bluetooth slave: take that from the file?
    std::function<void(Answer yes)> slaveMode;
    // How the import went. Not called when it simply goes on transferring.
    std::function<void(const ImportOutcome& outcome)> ended;
  };

  // Imports the preset file at the UTF-8 `path` (the file may itself be a backup: it is spared by
  // the trimming the backup does). Returns false, doing nothing, while a backup is being written.
  bool start(const std::string& path, Run run);
  // The progress of the current import was closed: with `allSent` after the last slice, else by
  // the user or because an acknowledgement did not come. Nothing read before is applied after
  // this; a transfer cut short ends as kStoppedShort.
  void progressClosed(bool allSent);

 private:
  struct Current;

  void read(const std::shared_ptr<Current>& current);
  void askAboutSlaveMode(const std::shared_ptr<Current>& current,
                         const std::shared_ptr<DataCenter>& read);
  void apply(const std::shared_ptr<Current>& current, const DataCenter& read);
  static void end(const Current& current, const ImportOutcome& outcome);

  DataCenter& _store;
  Device& _device;
  BroadcastReceiver& _bus;
  ImportTransfer& _transfer;
  BackupWriter& _backups;
  PresetFiles& _files;
  Logger _log;
  std::shared_ptr<Current> _current;
};

}  // namespace orlivo
