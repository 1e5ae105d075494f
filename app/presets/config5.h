#pragma once

#include <functional>
#include <string>

#include "app/platform/status.h"

namespace orlivo {

// Reader of version 5 preset files (no mix-slot data: the stored modes keep their mix slots).
class Config5 {
 public:
  static constexpr int kVersion = 5;

  // Reads the file into DataCenter, all or nothing; done gets the outcome on the application
  // thread. A file of another version changes nothing and fails.
  static void load(const std::string& path, std::function<void(Status)> done);
  // The synchronous form, for tools and tests.
  static Status loadNow(const std::string& path);
};

}  // namespace orlivo
