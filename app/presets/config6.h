#pragma once

#include <functional>
#include <string>

#include "app/platform/status.h"
#include "app/presets/preset_codec.h"

namespace orlivo {

// Reader and writer of version 6 preset files.
class Config6 {
 public:
  static constexpr int kVersion = 6;

  // Reads the file into DataCenter, all or nothing; done gets the outcome on the application
  // thread. A file of another version changes nothing and fails.
  static void load(const std::string& path, std::function<void(Status)> done);
  static Status loadNow(const std::string& path);

  // Writes the stored modes and device values of DataCenter (encoded now, on the calling thread)
  // to path through a temporary file renamed over it; done gets the outcome on the application
  // thread. A failed save leaves any existing file untouched. kWhatPlays saves the working copy
  // in the active mode's place.
  static void save(const std::string& path, std::function<void(Status)> done,
                   PresetContent content = PresetContent::kStoredModes);
  static Status saveNow(const std::string& path,
                        PresetContent content = PresetContent::kStoredModes);
};

}  // namespace orlivo
