/*
 * Passes the core's log lines on to Qt's categorised logging. One switch turns a module into its
 * category and another turns a severity into Qt's message type; enabled() combines the two to ask
 * Qt's filter, and write() sends the line to the same category. The sink keeps no state of its
 * own: what is on or off lives in the categories, so a change of filter rules acts on both
 * methods.
 */
#include "app/ui/qt_log_sink.h"

#include <QMessageLogger>
#include <QString>

namespace orlivo {

namespace {

// Debug lines of these categories are off by default; info and above are on.
Q_LOGGING_CATEGORY(lcPlatform, "orlivo.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStore, "orlivo.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProtocol, "orlivo.protocol", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevice, "orlivo.device", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModel, "orlivo.model", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLink, "orlivo.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPresets, "orlivo.presets", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "orlivo.ui", QtInfoMsg)

QtMsgType messageType(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::kDebug:
      return QtDebugMsg;
    case LogSeverity::kInfo:
      return QtInfoMsg;
    case LogSeverity::kWarning:
      return QtWarningMsg;
    case LogSeverity::kError:
      return QtCriticalMsg;
  }
  // Reached only by a value that matches no case above, which then counts as critical.
  return QtCriticalMsg;
}

}  // namespace

const QLoggingCategory& QtLogSink::category(LogModule module) {
  switch (module) {
    case LogModule::kPlatform:
      return lcPlatform();
    case LogModule::kStore:
      return lcStore();
    case LogModule::kProtocol:
      return lcProtocol();
    case LogModule::kDevice:
      return lcDevice();
    case LogModule::kModel:
      return lcModel();
    case LogModule::kLink:
      return lcLink();
    case LogModule::kPresets:
      return lcPresets();
    case LogModule::kUi:
      return lcUi();
  }
  return lcUi();
}

bool QtLogSink::enabled(LogModule module, LogSeverity severity) const {
  return category(module).isEnabled(messageType(severity));
}

void QtLogSink::write(LogModule module, LogSeverity severity, std::string_view line) {
  const QLoggingCategory& target = category(module);
  QMessageLogger logger(nullptr, 0, nullptr, target.categoryName());
  // The size is passed along because a string_view need not end in a null character.
  QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  switch (severity) {
    case LogSeverity::kDebug:
      // Without noquote() the stream would put the text in quotation marks and escape its special
      // characters.
      logger.debug(target).noquote() << text;
      break;
    case LogSeverity::kInfo:
      logger.info(target).noquote() << text;
      break;
    case LogSeverity::kWarning:
      logger.warning(target).noquote() << text;
      break;
    case LogSeverity::kError:
      logger.critical(target).noquote() << text;
      break;
  }
}

// The .debug ending selects the message type, which leaves orlivo.* to match by prefix,
// "orlivo.link" for example.
void QtLogSink::enableDebugLines() { QLoggingCategory::setFilterRules("orlivo.*.debug=true"); }

}  // namespace orlivo
