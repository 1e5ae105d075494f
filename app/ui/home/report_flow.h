#pragma once

#include <QObject>
#include <QString>

#include "app/platform/log.h"
#include "app/ui/home/remembered_folder.h"

namespace orlivo {

class ActiveLanguage;
class AppContext;
class Clock;
class DataCenter;
class Device;
class FileChooser;

// The flow behind REPORT…: asks for a PDF file and writes the tuning report of the live working
// copy to it, in the active language, with a self-contained HTML copy beside it (same name,
// ".html"). The amplifier's model and firmware, and the mutes, are reported when a processor has
// sent its parameters. A notice names the file or says the report was not written.
class ReportFlow : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kExtension = "pdf";

  // Uses the context's FileChooser, which must be provided before.
  ReportFlow(AppContext& context, QWidget* anchor);

  void start();
  // Writes the report to `path` (".pdf" added when it has another ending) and its HTML copy.
  void writeTo(const QString& path);

 private:
  FileChooser& _chooser;
  const DataCenter& _store;
  const Device& _device;
  const ActiveLanguage& _language;
  const Clock& _clock;
  Logger _log;
  QWidget* _anchor;
  RememberedFolder _folder{QStringLiteral("reports")};
};

}  // namespace orlivo
