#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/platform/status.h"

namespace orlivo {

class DataCenter;

// Opens preset files of either version: detects the version and hands the file to its reader.
class Config {
 public:
  // 0 when the file does not begin with "TUNER" (or cannot be read), else its version byte.
  static int readVersion(const std::string& path);
  // Reads a version 5 or 6 file into the stored modes of DataCenter (all or nothing) and
  // re-selects the active slot; done gets the outcome on the application thread. Anything else
  // (no "TUNER", another version, truncated, a mode index above 5, a bad name, unreadable)
  // changes nothing and reports why.
  static void load(const std::string& path, std::function<void(Status)> done);
  // The same, but done gets the modes read into a copy of DataCenter, which nothing has applied.
  static void read(const std::string& path,
                   std::function<void(Status, std::shared_ptr<DataCenter>)> done);
  // The synchronous form, for tools and tests.
  static Status loadNow(const std::string& path);
};

}  // namespace orlivo
