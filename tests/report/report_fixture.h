#pragma once

#include <string>

#include "app/report/tuning_report.h"
#include "app/store/data_center.h"
#include "app/store/mode_model.h"
#include "app/store/numbering.h"

namespace orlivo::testkit {

// A tuning with every route cleared, so a test feeds exactly the outputs it names.
inline ModeModel unroutedMode() {
  ModeModel mode;
  for (int group = 0; group < kRouteGroupCount; ++group) {
    for (RouteRow& row : mode.routes(group)) {
      row.fill(0);
    }
  }
  return mode;
}

// A request for `mode` of `store` in the language, dated 2026-12-18 09:05.
inline ReportRequest requestFor(const ModeModel& mode, const DataCenter& store,
                                Language language = Language::kEnglish) {
  ReportRequest request;
  request.tuning = &mode;
  request.store = &store;
  request.modeIndex = 2;
  request.language = language;
  request.date = {2026, 12, 18, 9, 5, 0};
  return request;
}

// The value of the field with this label, or "<none>".
inline std::string fieldValue(const std::vector<ReportField>& fields, const std::string& label) {
  for (const ReportField& field : fields) {
    if (field.label == label) {
      return field.value;
    }
  }
  return "<none>";
}

}  // namespace orlivo::testkit
