#pragma once

#include <string>

#include "tools/tool_context.h"

namespace orlivo::tool {

// Loads the preset file at path into the store of `context` through the app's reader. On failure
// writes one line naming the file and the reason (exit code 2), returns false.
bool loadPresetOrFail(ToolContext& context, const std::string& path);

}  // namespace orlivo::tool
