#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/filters/response_state.h"
#include "app/platform/clock.h"
#include "app/platform/error_texts.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/mode_model.h"

namespace orlivo {

// What one report is made of: the tuning, the device-wide values around it and what the
// installer adds.
struct ReportRequest {
  const ModeModel* tuning = nullptr;  // the mode the report describes
  const DataCenter* store = nullptr;  // names, source, mutes
  int modeIndex = 0;                  // 0..5
  Language language = Language::kEnglish;
  LocalDateTime date;
  // From a connected processor; none for a report made from a file.
  std::optional<DeviceState> device;
  bool mutesKnown = false;  // the store's mutes came from a connected processor
  std::string title;        // empty: the report's own title
  std::string notes;
};

// A label and its value, one line of the report.
struct ReportField {
  std::string label;
  std::string value;
};

// The routing matrix picture: a row per input that feeds something, a column per routed output.
struct RoutingMatrix {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::vector<std::vector<int>> percent;  // [input row][output column], 0..100
};

// One equalizer band that is not flat.
struct BandRow {
  int band = 0;  // 0..35
  int frequencyHz = 0;
  double gainDb = 0.0;
  double q = 0.0;
  bool inUse = true;
};

// Everything the report says about one output.
struct OutputSection {
  int output = 0;  // 0..15
  std::string heading;
  std::string name;  // the output's own name, or its heading when it has none
  std::vector<ReportField> fields;
  std::vector<BandRow> bands;
  std::vector<FrequencyLevel> curve;  // the equalizer page's curve of this output
};

// The fixed words the pictures and tables need, in the report's language.
struct ReportWords {
  std::string routing;
  std::string outputs;
  std::string equalizer;
  std::string flat;
  std::string band;
  std::string frequency;
  std::string gain;
  std::string q;
  std::string notInUse;
  std::string response;
  std::string sum;
  std::string sumCaption;
  std::string notes;
  std::string page;
  std::string noRoutedOutput;
};

// The whole content of a tuning report, in one language, ready to be drawn page by page.
struct TuningReport {
  std::string title;
  std::string language;  // "en" or "zh", for documents that declare it
  std::vector<ReportField> summary;
  RoutingMatrix routing;
  std::vector<OutputSection> outputs;
  std::optional<ReportField> unrouted;  // the outputs left out, when any
  std::vector<FrequencyLevel> sum;      // the routed outputs added up; empty when none is routed
  std::string notes;
  ReportWords words;
};

// Lays out the report of request.tuning. Outputs that no input feeds are left out (and named in
// `unrouted`); an output's bands are those whose gain is not 0.
TuningReport buildTuningReport(const ReportRequest& request);

// "12.34" with `decimals` digits after the point, "-0" written as "0".
std::string fixed(double value, int decimals);
// "2026-12-18 11:30".
std::string dateText(const LocalDateTime& date);

}  // namespace orlivo
