/*
 * Hands both loads to the shared codec with version 5, holding no parsing or state itself.
 */
#include "app/presets/config5.h"

#include "app/presets/preset_codec.h"

namespace orlivo {

void Config5::load(const std::string& path, std::function<void(Status)> done) {
  PresetCodec::loadAsync(path, kVersion, std::move(done));
}

Status Config5::loadNow(const std::string& path) { return PresetCodec::load(path, kVersion); }

}  // namespace orlivo
