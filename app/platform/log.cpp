/*
 * Delivers each line to the in-memory capture and to the sink independently, so capturing also
 * keeps lines the sink would refuse.
 */
#include "app/platform/log.h"

namespace orlivo {

void Log::write(LogModule module, LogSeverity severity, std::string_view line) {
  if (_capturing) {
    _captured.emplace_back(line);
  }
  // Asked again here because callers may write without checking enabled() first.
  if (_sink != nullptr && _sink->enabled(module, severity)) {
    _sink->write(module, severity, line);
  }
}

bool Log::capturedContains(std::string_view text) const {
  for (const std::string& line : _captured) {
    if (line.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace orlivo
