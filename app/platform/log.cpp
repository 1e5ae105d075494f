#include "app/platform/log.h"

#include <cstdio>

#include "app/platform/app_context.h"

namespace orlivo {

Log& Log::instance() { return AppContext::current().get<Log>(); }

void Log::write(std::string_view line) {
  if (_echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (_capturing) {
    _captured.emplace_back(line);
  }
  if (_sink) {
    _sink(line);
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

void logLine(std::string_view line) { Log::instance().write(line); }

}  // namespace orlivo
