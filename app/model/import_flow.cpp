#include "app/model/import_flow.h"

#include <utility>

#include "app/platform/native_text.h"

namespace orlivo {

struct ImportFlow::Current {
  std::string path;
  Run run;
  // The progress was closed: whatever is read from here on is not applied.
  bool closed = false;
};

ImportFlow::ImportFlow(DataCenter& store, Device& device, BroadcastReceiver& bus,
                       ImportTransfer& transfer, BackupWriter& backups, PresetFiles& files,
                       Log& log)
    : _store(store),
      _device(device),
      _bus(bus),
      _transfer(transfer),
      _backups(backups),
      _files(files),
      _log(log, LogModule::kModel) {}

bool ImportFlow::start(const std::string& path, Run run) {
  if (_backups.busy()) {
    return false;
  }
  auto current = std::make_shared<Current>(Current{.path = path, .run = std::move(run)});
  _current = current;
  auto then = [this, current](bool goOn) {
    if (goOn && !current->closed) {
      read(current);
    } else {
      end(*current, {.kind = ImportOutcome::Kind::kCancelled});
    }
  };
  // The file itself may be a backup: it must outlive the trimming that this backup does.
  return _backups.backUp(
      {BackupAction::kImport},
      [current, then](const BackupSaved& saved) {
        if (saved.status.ok()) {
          then(true);
        } else if (current->run.withoutBackup) {
          current->run.withoutBackup(then);
        } else {
          then(false);  // nobody to ask: without a backup, nothing is replaced
        }
      },
      pathFromUtf8(path));
}

void ImportFlow::read(const std::shared_ptr<Current>& current) {
  _files.readAsync(
      current->path, 0,
      [this, current](const Status& status, const std::shared_ptr<DataCenter>& read) {
        if (!status.ok()) {
          _log.warning("preset not imported from " + current->path + ": " + status.describe());
          end(*current, {.kind = ImportOutcome::Kind::kNotAPreset, .status = status});
          return;
        }
        if (current->closed) {
          _log.info("import dismissed before the file was read: nothing applied");
          end(*current, {.kind = ImportOutcome::Kind::kDismissed});
          return;
        }
        askAboutSlaveMode(current, read);
      });
}

void ImportFlow::askAboutSlaveMode(const std::shared_ptr<Current>& current,
                                   const std::shared_ptr<DataCenter>& read) {
  const bool slave = _device.bluetoothSlave();
  if (!read->bluetoothSlave || slave) {
    apply(current, *read);
    return;
  }
  // Without a yes the processor keeps its flag.
  auto answered = [this, current, read, slave](bool yes) {
    if (!yes) {
      read->bluetoothSlave = slave;
    }
    apply(current, *read);
  };
  if (current->run.slaveMode) {
    current->run.slaveMode(answered);
  } else {
    answered(false);
  }
}

void ImportFlow::apply(const std::shared_ptr<Current>& current, const DataCenter& read) {
  if (current->closed) {
    end(*current, {.kind = ImportOutcome::Kind::kDismissed});
    return;
  }
  _store = read;
  // The store holds the preset now: every page shows it while the slices go out.
  _device.refresh();
  _bus.publish(topics::kDataUpdated);
  _transfer.start();
}

void ImportFlow::progressClosed(bool allSent) {
  if (!_current) {
    return;
  }
  _current->closed = true;
  if (allSent) {
    end(*_current, {.kind = ImportOutcome::Kind::kFinished, .slicesSent = _transfer.slicesSent()});
    return;
  }
  const int sent = _transfer.slicesSent();
  if (sent == 0 || _transfer.finished()) {
    return;  // nothing reached the processor, or all of it did
  }
  _log.warning("import stopped after slice " + std::to_string(sent) + " of " +
               std::to_string(ImportTransfer::kSliceCount));
  end(*_current, {.kind = ImportOutcome::Kind::kStoppedShort, .slicesSent = sent});
  // The processor holds part of the file: its own parameters show what it plays now.
  _bus.publish(topics::kInitStarted, InitKind::kAfterImportStopped);
  _device.requestParameters();
}

void ImportFlow::end(const Current& current, const ImportOutcome& outcome) {
  if (current.run.ended) {
    current.run.ended(outcome);
  }
}

}  // namespace orlivo
