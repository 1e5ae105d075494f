#pragma once

#include <QString>

#include "app/platform/log.h"

namespace orlivo {

// Fonts that travel with the program (the Windows build carries the Chinese one in "fonts" beside
// the executable), so the screens look the same whatever fonts a machine happens to have. Every
// font file of `folder` is added to the application's fonts; a file that is not a font is named in
// the log and skipped. A missing folder is not an error: the system's fonts serve.
// Returns how many files were added.
int loadBundledFonts(const QString& folder, const Logger& log);

}  // namespace orlivo
