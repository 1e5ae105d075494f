#pragma once

#include <string>

namespace orlivo {

// What kind of preset file a path holds, before anything reads it as one.
class Config {
 public:
  // 0 when the file does not begin with "TUNER" (or cannot be read), else its version byte.
  static int readVersion(const std::string& path);
};

}  // namespace orlivo
