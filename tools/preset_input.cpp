/*
 * Loads a preset through the context's PresetFiles and turns a failed status into an error line
 * that names the path.
 */
#include "tools/preset_input.h"

#include "app/platform/status.h"
#include "app/presets/preset_files.h"
#include "tools/commands.h"

namespace orlivo::tool {

bool loadPresetOrFail(ToolContext& context, const std::string& path) {
  Status status = context.get<PresetFiles>().load(path, 0);
  if (!status.ok()) {
    fail(inFile(status.error(), path));
    return false;
  }
  return true;
}

}  // namespace orlivo::tool
