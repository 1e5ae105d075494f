#pragma once

#include <string>

namespace orlivo::tool {

// Loads the preset file at path into the DataCenter of the current context through the app's
// reader. On failure writes one line naming the file and the reason (exit code 2), returns false.
bool loadPresetOrFail(const std::string& path);

}  // namespace orlivo::tool
