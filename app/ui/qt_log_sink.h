#pragma once

#include <QLoggingCategory>
#include <string_view>

#include "app/platform/log.h"

namespace orlivo {

// The diagnostic lines of the core in Qt's logging: each module writes to its own category
// ("orlivo.platform", "orlivo.store", "orlivo.protocol", "orlivo.device", "orlivo.model",
// "orlivo.link", "orlivo.presets", "orlivo.ui"). Debug lines are off unless switched on, by
// --verbose (enableDebugLines) or by QT_LOGGING_RULES (for example
// "orlivo.link.debug=true"); info lines, warnings and errors are shown.
class QtLogSink : public LogSink {
 public:
  bool enabled(LogModule module, LogSeverity severity) const override;
  void write(LogModule module, LogSeverity severity, std::string_view line) override;

  // The category a module writes to.
  static const QLoggingCategory& category(LogModule module);
  // Switches the debug lines of every module on (--verbose). Rules in QT_LOGGING_RULES still
  // take precedence, so a user can leave one module quiet.
  static void enableDebugLines();
};

}  // namespace orlivo
