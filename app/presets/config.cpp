#include "app/presets/config.h"

#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"

namespace orlivo {

int Config::readVersion(const std::string& path) {
  FileBytes file = readWholeFile(path);
  return file.status.ok() ? PresetCodec::versionOf(file.bytes) : 0;
}

void Config::load(const std::string& path, std::function<void(Status)> done) {
  PresetCodec::loadAsync(path, 0, std::move(done));
}

void Config::read(const std::string& path,
                  std::function<void(Status, std::shared_ptr<DataCenter>)> done) {
  PresetCodec::readAsync(path, 0, std::move(done));
}

Status Config::loadNow(const std::string& path) { return PresetCodec::load(path, 0); }

}  // namespace orlivo
