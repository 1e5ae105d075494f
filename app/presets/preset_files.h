#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/status.h"
#include "app/platform/task_runner.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"

namespace orlivo {

// Preset files on disk against the store: reads go through the task runner and are decoded on
// the application thread, writes encode the store at once and replace the file through a
// temporary one, so a failed save leaves any existing file untouched.
class PresetFiles {
 public:
  // Reads into and encodes from `store`; file work runs on `runner`; diagnostic lines go to
  // `log`. All must outlive it.
  using Collaborators = orlivo::Collaborators<DataCenter, TaskRunner, Log>;
  PresetFiles(DataCenter& store, TaskRunner& runner, Log& log);

  // Decodes the file at path into a copy of the store that nothing has applied; done gets the
  // outcome on the application thread and, when it is ok, the copy. requiredVersion 0 accepts
  // 5 and 6.
  void readAsync(const std::string& path, int requiredVersion,
                 std::function<void(Status, std::shared_ptr<DataCenter>)> done);
  // Decodes the file at path into the store, all or nothing; done gets the outcome on the
  // application thread.
  void loadAsync(const std::string& path, int requiredVersion, std::function<void(Status)> done);
  // The synchronous form, for tools and tests.
  Status load(const std::string& path, int requiredVersion);

  // Writes the store's stored modes and device values (encoded now, on the calling thread);
  // kWhatPlays saves the working copy in the active mode's place. done gets the outcome on the
  // application thread.
  void save(const std::string& path, std::function<void(Status)> done,
            PresetContent content = PresetContent::kStoredModes);
  Status saveNow(const std::string& path, PresetContent content = PresetContent::kStoredModes);

 private:
  DataCenter& _store;
  TaskRunner& _runner;
  Logger _log;
};

}  // namespace orlivo
