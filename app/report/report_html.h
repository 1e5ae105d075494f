#pragma once

#include <string>

#include "app/platform/status.h"
#include "app/report/tuning_report.h"

namespace orlivo {

// The report as one self-contained HTML document: its pictures are inline SVG, its style sheet
// is inline, nothing is fetched.
std::string reportHtml(const TuningReport& report);

// Writes reportHtml to the UTF-8 path through a temporary file renamed over it, so a failure
// leaves no half-written report.
Status writeReportHtml(const TuningReport& report, const std::string& path);

// Text with &, <, >, " and ' written as entities.
std::string htmlEscaped(const std::string& text);

}  // namespace orlivo
