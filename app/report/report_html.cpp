/*
 * Turns a finished tuning report into one HTML string and writes it to a file. The helpers append
 * their fragments to one shared string stream, so the order of calls in reportHtml is the order on
 * the page. Curves take their axes from ChartScale as fractions and are scaled to pixels here,
 * while the routing matrix is laid out in fixed square cells. Headings, labels and values go
 * through htmlEscaped at the point where they are written.
 */
#include "app/report/report_html.h"

#include <sstream>

#include "app/presets/file_bytes.h"
#include "app/report/chart_scale.h"

namespace orlivo {

namespace {

// The response plot is what remains after the label margins: 600 by 200 pixels, starting at x 40,
// y 0.
constexpr int kChartWidth = 640;
constexpr int kChartHeight = 220;
constexpr int kChartLeft = 40;  // room for the level labels
constexpr int kChartBottom = 20;
constexpr int kCellSize = 34;
constexpr int kRowLabelWidth = 180;

// The .output and .notes rules depend on the class names written in reportHtml. pre-wrap keeps the
// line breaks of the notes, and page-break-inside asks the printer layout to keep one output
// together.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:2em;color:#222}"
    "h1{margin-bottom:0.2em}h2{border-bottom:2px solid #f5795e;padding-bottom:0.2em}"
    "table{border-collapse:collapse;margin:0.5em 0}td,th{padding:2px 10px;text-align:left}"
    "th{color:#555;font-weight:normal}.output{page-break-inside:avoid;margin-bottom:1.5em}"
    ".notes{white-space:pre-wrap}svg{display:block;margin:0.5em 0}";

std::string number(double value) { return fixed(value, 1); }

void fieldTable(std::ostringstream& out, const std::vector<ReportField>& fields) {
  out << "<table>";
  for (const ReportField& field : fields) {
    out << "<tr><th>" << htmlEscaped(field.label) << "</th><td>" << htmlEscaped(field.value)
        << "</td></tr>";
  }
  out << "</table>\n";
}

// Scales the chart's fractions to pixels: 200 Hz lies at 1/3 of the axis, so x = 40 + 600 / 3 =
// 240. One scale serves both grid and curve, which keeps them aligned.
void responseSvg(std::ostringstream& out, const std::vector<FrequencyLevel>& curve,
                 const std::string& label) {
  const ChartScale scale = ChartScale::forCurve(curve);
  const double w = kChartWidth - kChartLeft;
  const double h = kChartHeight - kChartBottom;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kChartWidth << "\" height=\""
      << kChartHeight << "\" role=\"img\" aria-label=\"" << htmlEscaped(label) << "\">";
  out << "<rect x=\"" << kChartLeft << "\" y=\"0\" width=\"" << w << "\" height=\"" << h
      << "\" fill=\"#fafafa\" stroke=\"#999\"/>";
  for (int hz : ChartScale::frequencyTicks()) {
    const double x = kChartLeft + scale.x(hz) * w;
    out << "<line x1=\"" << number(x) << "\" y1=\"0\" x2=\"" << number(x) << "\" y2=\"" << h
        << "\" stroke=\"#ddd\"/><text x=\"" << number(x) << "\" y=\"" << kChartHeight - 5
        << "\" font-size=\"10\" text-anchor=\"middle\">" << ChartScale::frequencyLabel(hz)
        << "</text>";
  }
  for (double db : scale.levelTicks()) {
    const double y = scale.y(db) * h;
    // SVG places text by its baseline, so the label is moved 3 pixels down to sit level with its
    // line.
    out << "<line x1=\"" << kChartLeft << "\" y1=\"" << number(y) << "\" x2=\"" << kChartWidth
        << "\" y2=\"" << number(y) << "\" stroke=\"#ddd\"/><text x=\"" << kChartLeft - 4
        << "\" y=\"" << number(y + 3) << "\" font-size=\"10\" text-anchor=\"end\">" << db
        << "</text>";
  }
  // The curve comes last because SVG paints in document order, which puts it on top of the grid.
  out << "<polyline fill=\"none\" stroke=\"#f5795e\" stroke-width=\"1.5\" points=\"";
  for (const ChartPoint& p : scale.points(curve)) {
    out << number(kChartLeft + p.x * w) << "," << number(p.y * h) << " ";
  }
  out << "\"/></svg>\n";
}

// Lays out one column per output and one row per input below a header row: 4 outputs and 2 inputs
// give 180 + 34 * 4 = 316 by 34 * 3 = 102 pixels. The label lists set the loop bounds, so percent
// must hold a row for each input and a cell for each output.
void matrixSvg(std::ostringstream& out, const RoutingMatrix& matrix, const std::string& label) {
  const int width = kRowLabelWidth + kCellSize * static_cast<int>(matrix.outputs.size());
  const int height = kCellSize * static_cast<int>(matrix.inputs.size() + 1);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" role=\"img\" aria-label=\"" << htmlEscaped(label) << "\">";
  for (std::size_t c = 0; c < matrix.outputs.size(); ++c) {
    out << "<text x=\"" << kRowLabelWidth + kCellSize * c + kCellSize / 2 << "\" y=\""
        << kCellSize - 10 << "\" font-size=\"12\" text-anchor=\"middle\">"
        << htmlEscaped(matrix.outputs[c]) << "</text>";
  }
  for (std::size_t r = 0; r < matrix.inputs.size(); ++r) {
    const std::size_t y = kCellSize * (r + 1);
    out << "<text x=\"0\" y=\"" << y + kCellSize / 2 + 4 << "\" font-size=\"12\">"
        << htmlEscaped(matrix.inputs[r]) << "</text>";
    for (std::size_t c = 0; c < matrix.outputs.size(); ++c) {
      // The percentage also sets the fill's opacity: 50 is half tinted, and 0 leaves an outlined
      // cell without a number.
      const int percent = matrix.percent[r][c];
      const std::size_t x = kRowLabelWidth + kCellSize * c;
      out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << kCellSize << "\" height=\""
          << kCellSize << "\" fill=\"#f5795e\" fill-opacity=\"" << fixed(percent / 100.0, 2)
          << "\" stroke=\"#999\"/>";
      if (percent > 0) {
        out << "<text x=\"" << x + kCellSize / 2 << "\" y=\"" << y + kCellSize / 2 + 4
            << "\" font-size=\"11\" text-anchor=\"middle\">" << percent << "</text>";
      }
    }
  }
  out << "</svg>\n";
}

// With no bands to list, a single line calling the equalizer flat replaces the table. Band numbers
// are stored from 0 and shown from 1.
void bandTable(std::ostringstream& out, const OutputSection& section, const ReportWords& words) {
  if (section.bands.empty()) {
    out << "<p>" << htmlEscaped(words.equalizer) << ": " << htmlEscaped(words.flat) << "</p>\n";
    return;
  }
  out << "<table><tr><th>" << htmlEscaped(words.band) << "</th><th>" << htmlEscaped(words.frequency)
      << "</th><th>" << htmlEscaped(words.gain) << "</th><th>" << htmlEscaped(words.q)
      << "</th><th></th></tr>";
  for (const BandRow& band : section.bands) {
    out << "<tr><td>" << band.band + 1 << "</td><td>" << band.frequencyHz << " Hz</td><td>"
        << fixed(band.gainDb, 2) << " dB</td><td>" << fixed(band.q, 1) << "</td><td>"
        << (band.inUse ? "" : htmlEscaped(words.notInUse)) << "</td></tr>";
  }
  out << "</table>\n";
}

}  // namespace

// Works byte by byte, which suits UTF-8 because the bytes of a multi-byte character are 0x80 or
// higher and never match a case. Callers pass raw text once: a second pass would escape the
// ampersands of the first and show entities as text. Quotes are covered because labels also land
// inside attributes.
std::string htmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string reportHtml(const TuningReport& report) {
  const ReportWords& words = report.words;
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"" << report.language << "\"><head><meta charset=\"utf-8\">"
      << "<title>" << htmlEscaped(report.title) << "</title><style>" << kStyle
      << "</style></head><body>\n<h1>" << htmlEscaped(report.title) << "</h1>\n";
  fieldTable(out, report.summary);
  out << "<h2>" << htmlEscaped(words.routing) << "</h2>\n";
  // Without a listed output the matrix would have no columns, so a sentence takes its place.
  if (report.outputs.empty()) {
    out << "<p>" << htmlEscaped(words.noRoutedOutput) << "</p>\n";
  } else {
    matrixSvg(out, report.routing, words.routing);
  }
  if (report.unrouted) {
    fieldTable(out, {*report.unrouted});
  }
  out << "<h2>" << htmlEscaped(words.outputs) << "</h2>\n";
  for (const OutputSection& section : report.outputs) {
    out << "<div class=\"output\"><h3>" << htmlEscaped(section.heading) << "</h3>\n";
    fieldTable(out, section.fields);
    bandTable(out, section, words);
    responseSvg(out, section.curve, words.response + " " + section.heading);
    out << "</div>\n";
  }
  // An empty sum drops the whole section, heading included; empty notes below do the same.
  if (!report.sum.empty()) {
    out << "<h2>" << htmlEscaped(words.sum) << "</h2>\n<p>" << htmlEscaped(words.sumCaption)
        << "</p>\n";
    responseSvg(out, report.sum, words.sum);
  }
  if (!report.notes.empty()) {
    out << "<h2>" << htmlEscaped(words.notes) << "</h2>\n<p class=\"notes\">"
        << htmlEscaped(report.notes) << "</p>\n";
  }
  out << "</body></html>\n";
  return out.str();
}

// The document is complete in memory before replaceFile is given the path.
Status writeReportHtml(const TuningReport& report, const std::string& path) {
  const std::string html = reportHtml(report);
  return replaceFile(path,
                     ByteView(reinterpret_cast<const std::uint8_t*>(html.data()), html.size()));
}

}  // namespace orlivo
