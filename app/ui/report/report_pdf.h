#pragma once

#include <QByteArray>
#include <string>

#include "app/platform/status.h"
#include "app/report/tuning_report.h"

namespace orlivo {

// The paper sizes a report is printed on.
enum class ReportPaper { kA4, kLetter };

// The report as a PDF document: real text (selectable, searchable) in the application's fonts,
// which carry the Chinese characters, and vector pictures. Needs a QGuiApplication.
QByteArray reportPdf(const TuningReport& report, ReportPaper paper);

// Writes reportPdf to the UTF-8 path through a temporary file renamed over it, so a failure
// leaves no half-written report.
Status writeReportPdf(const TuningReport& report, const std::string& path, ReportPaper paper);

}  // namespace orlivo
