/*
 * Loads through the shared codec with version 6, and saves by encoding the store first and then
 * replacing the file.
 */
#include "app/presets/config6.h"

#include "app/platform/task_runner.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"

namespace orlivo {

void Config6::load(const std::string& path, std::function<void(Status)> done) {
  PresetCodec::loadAsync(path, kVersion, std::move(done));
}

Status Config6::loadNow(const std::string& path) { return PresetCodec::load(path, kVersion); }

void Config6::save(const std::string& path, std::function<void(Status)> done,
                   PresetContent content) {
  // Encoded before the task starts, so the task holds only its own bytes and later edits to the
  // store cannot reach the file.
  Bytes bytes = PresetCodec::encode(DataCenter::instance(), content);
  TaskRunner::instance().run<Status>(
      [path, bytes = std::move(bytes)] { return replaceFile(path, bytes); }, std::move(done));
}

Status Config6::saveNow(const std::string& path, PresetContent content) {
  return replaceFile(path, PresetCodec::encode(DataCenter::instance(), content));
}

}  // namespace orlivo
