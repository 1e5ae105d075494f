/*
 * Connects preset files on disk with the store. Reading splits in two: the task loads the raw
 * bytes, and its completion decodes them, into a fresh copy for readAsync or into the store itself
 * for loadAsync. Saving runs the other way round, encoding first and handing only finished bytes
 * to the task, so the store is not touched while the file is being written.
 */
#include "app/presets/preset_files.h"

#include "app/presets/file_bytes.h"

namespace orlivo {

PresetFiles::PresetFiles(DataCenter& store, TaskRunner& runner, Log& log)
    : _store(store), _runner(runner), _log(log, LogModule::kPresets) {}

void PresetFiles::readAsync(const std::string& path, int requiredVersion,
                            std::function<void(Status, std::shared_ptr<DataCenter>)> done) {
  // The path is captured by value because the caller's string may be gone when the task runs. The
  // completion uses this object, which must still exist then.
  _runner.run<FileBytes>([path] { return readWholeFile(path); },
                         [this, requiredVersion, done = std::move(done)](FileBytes file) {
                           if (!file.status.ok()) {
                             done(file.status, nullptr);
                             return;
                           }
                           // A copy of the store as it is once the file is in, so what the file
                           // leaves out is kept.
                           auto read = std::make_shared<DataCenter>(_store);
                           Status status =
                               PresetCodec::decode(file.bytes, *read, requiredVersion, &_log);
                           // A failed decode hands over null, so done has to check the status
                           // before using the copy.
                           done(status, status.ok() ? read : nullptr);
                         });
}

void PresetFiles::loadAsync(const std::string& path, int requiredVersion,
                            std::function<void(Status)> done) {
  _runner.run<FileBytes>(
      [path] { return readWholeFile(path); },
      [this, requiredVersion, done = std::move(done)](FileBytes file) {
        done(file.status.ok() ? PresetCodec::decode(file.bytes, _store, requiredVersion, &_log)
                              : file.status);
      });
}

Status PresetFiles::load(const std::string& path, int requiredVersion) {
  FileBytes file = readWholeFile(path);
  if (!file.status.ok()) {
    return file.status;
  }
  return PresetCodec::decode(file.bytes, _store, requiredVersion, &_log);
}

void PresetFiles::save(const std::string& path, std::function<void(Status)> done,
                       PresetContent content) {
  // Encoded before the task is queued, so edits made while it waits do not reach the file.
  Bytes bytes = PresetCodec::encode(_store, content);
  _runner.run<Status>([path, bytes = std::move(bytes)] { return replaceFile(path, bytes); },
                      std::move(done));
}

Status PresetFiles::saveNow(const std::string& path, PresetContent content) {
  return replaceFile(path, PresetCodec::encode(_store, content));
}

}  // namespace orlivo
