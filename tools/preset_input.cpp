#include "tools/preset_input.h"

#include "app/platform/status.h"
#include "app/presets/config.h"
#include "tools/commands.h"

namespace orlivo::tool {

bool loadPresetOrFail(const std::string& path) {
  Status status = Config::loadNow(path);
  if (!status.ok()) {
    fail(inFile(status.error(), path));
    return false;
  }
  return true;
}

}  // namespace orlivo::tool
