/*
 * Turns one mode's tuning and the device-wide values around it into the texts, tables and curves
 * of a report. buildTuningReport first collects the inputs that feed something, then uses those
 * rows to split the outputs into fed and unfed. The fed list fixes the column order of the routing
 * matrix, the order of the output sections and the outputs that enter the sum curve. The input
 * rows point into the request's tuning instead of copying it, so that tuning must stay unchanged
 * and in place until the report is built.
 */
#include "app/report/tuning_report.h"

#include <cmath>
#include <cstdio>

#include "app/model/time_alignment.h"
#include "app/report/output_response.h"
#include "app/report/report_texts.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

// One row of a routing group: the route percentages and whether the input is inverted.
struct InputRow {
  std::string label;
  // Borrowed from the request's tuning: valid only while that ModeModel stays where it is.
  // feedingInputs sets it in every row it returns.
  const RouteRow* routes = nullptr;
};

std::string inputLabel(int group, int input, const DataCenter& store, Language language) {
  // Indexed by group number, so the order here has to follow the numbering of the route groups.
  static constexpr ReportText kGroupTexts[kRouteGroupCount] = {
      ReportText::kHighLevelInput, ReportText::kLowLevelInput, ReportText::kDigitalInput,
      ReportText::kMixSlot};
  std::string label = reportText(kGroupTexts[group], language) + std::to_string(input + 1);
  // Only high-level inputs carry a stored name; an empty one leaves just the number.
  if (group == kHighLevelGroup && !store.inputNames[input].empty()) {
    label += " " + store.inputNames[input];
  }
  return label;
}

// Rows come in group order, then input order. An input whose percentages are all 0 gets no row, so
// every later step sees only inputs that are heard somewhere.
std::vector<InputRow> feedingInputs(const ReportRequest& request) {
  std::vector<InputRow> rows;
  const ModeModel& mode = *request.tuning;
  for (int group = 0; group < kRouteGroupCount; ++group) {
    std::span<const RouteRow> routes = mode.routes(group);
    // Read with the same index as the routes; ModeModel sizes both arrays of a group by the same
    // constant.
    std::span<const InputModel> inputs = mode.inputs(group);
    for (std::size_t i = 0; i < routes.size(); ++i) {
      bool feeds = false;
      for (int percent : routes[i]) {
        feeds = feeds || percent > 0;
      }
      if (!feeds) {
        continue;
      }
      std::string label = inputLabel(group, static_cast<int>(i), *request.store, request.language);
      if (inputs[i].phase != 0) {
        label += " (" + reportText(ReportText::kInverted, request.language) + ")";
      }
      // The address is that of the row inside the mode's own array, not of the local span, so it
      // stays valid after this function returns.
      rows.push_back({std::move(label), &routes[i]});
    }
  }
  return rows;
}

std::string outputHeading(int output, Language language) {
  return reportText(ReportText::kOutput, language) + (language == Language::kChinese ? "" : " ") +
         std::to_string(output + 1);
}

// The slope alone decides whether the filter exists; the frequency is ignored at slope 0. Slopes
// are stored with their sign, so 80 and -24 give "80 Hz, -24 dB/oct".
std::string passText(int frequencyHz, int slope, Language language) {
  if (slope == 0) {
    return reportText(ReportText::kOff, language);
  }
  return std::to_string(frequencyHz) + " Hz, " + std::to_string(slope) + " dB/oct";
}

std::string routesText(const std::vector<InputRow>& rows, int output, Language language) {
  std::string text;
  for (const InputRow& row : rows) {
    const int percent = (*row.routes)[output];
    if (percent > 0) {
      text += (text.empty() ? "" : ", ") + row.label + " " + std::to_string(percent) + " %";
    }
  }
  // Empty only when no row feeds the output; buildTuningReport passes fed outputs alone, so there
  // the list has at least one entry.
  return text.empty() ? reportText(ReportText::kOff, language) : text;
}

// Selects by gain, not by `active`: a band that kept its gain but is out of use is still listed,
// with inUse false. A gain of -350 and a qValue of 70 become -3.5 dB and Q 7.0.
std::vector<BandRow> changedBands(const ModeModel& mode, int output) {
  std::vector<BandRow> bands;
  for (int b = 0; b < kBandCount; ++b) {
    const EqualizerModel& band = mode.eqBands[output][b];
    if (band.gain != 0) {
      bands.push_back({b, band.frequency, band.gain / 100.0, band.qValue / 10.0, band.active != 0});
    }
  }
  return bands;
}

OutputSection outputSection(const ReportRequest& request, const std::vector<InputRow>& rows,
                            int output, ResponseState& response) {
  const Language language = request.language;
  const ModeModel& mode = *request.tuning;
  auto text = [language](ReportText t) { return reportText(t, language); };
  OutputSection section;
  section.output = output;
  section.heading = outputHeading(output, language);
  const std::string& ownName = request.store->outputNames[output];
  // Taken before the own name is appended to the heading below, so an unnamed output falls back to
  // the plain numbered heading.
  section.name = ownName.empty() ? section.heading : ownName;
  if (!ownName.empty()) {
    section.heading += " · " + ownName;
  }
  // Stored in steps of 0.02 ms, so 100 steps are 2 ms. The distance in centimetres is worked out
  // from this value as well.
  const double delayMs = mode.delays[output] / kDelayStepsPerMs;
  const CrossOverModel& x = mode.crossOvers[output];
  section.fields = {
      {text(ReportText::kInputs), routesText(rows, output, language)},
      {text(ReportText::kLevel), fixed(mode.outputVolumes[output] / 100.0, 2) + " dB"},
      {text(ReportText::kPolarity),
       text(mode.phases[output] != 0 ? ReportText::kInverted : ReportText::kNormal)},
      {text(ReportText::kDelay),
       fixed(delayMs, 2) + " ms / " + fixed(delayMs * kCentimetresPerMs, 1) + " cm"},
      {text(ReportText::kHighPass), passText(x.highFrequency, x.highSlope, language)},
      {text(ReportText::kLowPass), passText(x.lowFrequency, x.lowSlope, language)},
  };
  // Without a connected processor the store's mutes say nothing about the device, so the line is
  // left out instead of showing a default.
  if (request.mutesKnown) {
    section.fields.push_back(
        {text(ReportText::kMute),
         text(request.store->mutes[output] != 0 ? ReportText::kMuted : ReportText::kPlaying)});
  }
  section.bands = changedBands(mode, output);
  // The state is shared by all sections: load this output's filters before reading the curve, or
  // the curve would come from what was loaded earlier.
  response.initFilters(mode, output);
  section.curve = response.freqGainPairs();
  return section;
}

std::vector<ReportField> summaryOf(const ReportRequest& request) {
  const Language language = request.language;
  auto text = [language](ReportText t) { return reportText(t, language); };
  std::vector<ReportField> summary = {{text(ReportText::kDate), dateText(request.date)}};
  // A report without a device, or a device with no model text, drops the line instead of printing
  // an empty value.
  if (request.device && !request.device->model.empty()) {
    summary.push_back({text(ReportText::kModel), request.device->model});
  }
  if (request.device && !request.device->firmware.empty()) {
    summary.push_back({text(ReportText::kFirmware), request.device->firmware});
  }
  summary.push_back({text(ReportText::kMode), reportModeName(request.modeIndex, language)});
  summary.push_back({text(ReportText::kSource), reportSourceName(request.store->source, language)});
  // The master level is held in whole dB, unlike the output levels, which are hundredths.
  summary.push_back(
      {text(ReportText::kMasterLevel), std::to_string(request.tuning->masterVolume) + " dB"});
  return summary;
}

ReportWords wordsOf(Language language) {
  auto text = [language](ReportText t) { return reportText(t, language); };
  // Filled by position: the order must match the fields of ReportWords. All are strings, so a
  // swapped pair would still compile and put the wrong word in the report.
  return {
      text(ReportText::kRouting),  text(ReportText::kOutputs), text(ReportText::kEqualizer),
      text(ReportText::kFlat),     text(ReportText::kBand),    text(ReportText::kFrequency),
      text(ReportText::kGain),     text(ReportText::kQ),       text(ReportText::kNotInUse),
      text(ReportText::kResponse), text(ReportText::kSum),     text(ReportText::kSumCaption),
      text(ReportText::kNotes),    text(ReportText::kPage),    text(ReportText::kNoRoutedOutput)};
}

// Pairs level i with grid frequency i, which holds only while the summed response is computed on
// this same standard grid.
std::vector<FrequencyLevel> sumCurve(const ModeModel& mode, const std::vector<int>& outputs) {
  const std::vector<double>& hz = filters::ResponseGrid::standard().frequenciesHz();
  const std::vector<double> levels = levelsDb(summedResponse(mode, outputs));
  std::vector<FrequencyLevel> curve(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    curve[i] = {hz[i], levels[i]};
  }
  return curve;
}

}  // namespace

std::string fixed(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Rounding happens before printing so that the zero test sees the final value: -0.004 with 2
  // decimals rounds to -0.0, which equals 0.0 and is replaced by a positive zero.
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0.0) {
    rounded = 0.0;  // no "-0.00"
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

// Every part is zero-padded, so 9 March 2026, 7:05 reads "2026-03-09 07:05".
std::string dateText(const LocalDateTime& date) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day,
                date.hour, date.minute);
  return buffer;
}

TuningReport buildTuningReport(const ReportRequest& request) {
  const Language language = request.language;
  TuningReport report;
  report.title = request.title.empty() ? reportText(ReportText::kTitle, language) : request.title;
  report.language = language == Language::kChinese ? "zh" : "en";
  report.summary = summaryOf(request);
  report.words = wordsOf(language);
  report.notes = request.notes;

  const std::vector<InputRow> rows = feedingInputs(request);
  std::vector<int> routed;
  std::string unrouted;
  for (int o = 0; o < kOutputCount; ++o) {
    bool fed = false;
    for (const InputRow& row : rows) {
      // The same "above 0" test as in feedingInputs and routesText; the three must agree, or a
      // routed output could show no input.
      fed = fed || (*row.routes)[o] > 0;
    }
    if (fed) {
      routed.push_back(o);
    } else {
      // Shown 1-based: indexes 4 and 9 give "5, 10".
      unrouted += (unrouted.empty() ? "" : ", ") + std::to_string(o + 1);
    }
  }
  if (!unrouted.empty()) {
    report.unrouted = ReportField{reportText(ReportText::kUnrouted, language), unrouted};
  }

  ResponseState response;
  for (const InputRow& row : rows) {
    report.routing.inputs.push_back(row.label);
    std::vector<int> cells;
    cells.reserve(routed.size());
    // Walks the routed outputs in the order used for the column headings below, so cell k belongs
    // to heading k. Zeros are kept, since skipping one would shift the rest of the row.
    for (int o : routed) {
      cells.push_back((*row.routes)[o]);
    }
    report.routing.percent.push_back(std::move(cells));
  }
  for (int o : routed) {
    report.routing.outputs.push_back(std::to_string(o + 1));
    report.outputs.push_back(outputSection(request, rows, o, response));
  }
  // With nothing routed the sum stays empty, which is how the report marks that there is no curve.
  if (!routed.empty()) {
    report.sum = sumCurve(*request.tuning, routed);
  }
  return report;
}

}  // namespace orlivo
