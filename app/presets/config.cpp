/*
 * Tells a preset file's version from its bytes, reporting an unreadable file as 0.
 */
#include "app/presets/config.h"

#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"

namespace orlivo {

int Config::readVersion(const std::string& path) {
  FileBytes file = readWholeFile(path);
  return file.status.ok() ? PresetCodec::versionOf(file.bytes) : 0;
}

}  // namespace orlivo
