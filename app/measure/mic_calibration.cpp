/*
 * Turns a microphone's calibration text into points and a sensitivity offset, and takes both out
 * of a measured curve. readMicCalibration looks for the sens factor in the first non-blank line
 * only, masks that line in a copy of the text and hands the copy to readMeasurement, so the rows
 * and their errors stay with the measurement reader. calibrated then applies the result to a grid
 * curve point by point.
 */
#include "app/measure/mic_calibration.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "app/measure/measured_level.h"

namespace orlivo {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kSensFactor = "sens factor";

std::string lowered(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The first line that is not blank, with its 1-based number and where it ends in the text.
struct FirstLine {
  std::string_view text;
  int number = 0;
  std::size_t end = 0;
};

FirstLine firstLine(std::string_view text) {
  std::size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(start, end - start);
    if (line.find_first_not_of(" \t") != std::string_view::npos) {
      return {line, number, end};
    }
    // A CR LF pair ends one line.
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    ++number;
  }
  // Text of blank lines only gives an empty line, which cannot match the sens factor, so
  // readMeasurement is left to refuse it.
  return {{}, number, text.size()};
}

// The number after the '=' that follows "sens factor" in the line; none when there is none.
std::optional<double> sensFactorOf(std::string_view line) {
  // The line must hold the name, as the caller has checked: npos would wrap in the next sum.
  // Lowercasing keeps the length, so the position also fits the original line.
  const std::size_t name = lowered(line).find(kSensFactor);
  std::size_t at = line.find('=', name + kSensFactor.size());
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  // from_chars accepts a minus but no plus. It stops at the first character outside the number, so
  // "-.74dB" gives -0.74.
  if (line[at] == '+') {
    ++at;
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(line.data() + at, line.data() + line.size(), value,
                                         std::chars_format::general);
  // from_chars also parses "inf" and "nan", which would spoil every level.
  if (ec != std::errc() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

CalibrationRead readMicCalibration(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) {
    text.remove_prefix(kUtf8Bom.size());
  }
  CalibrationRead read;
  const FirstLine first = firstLine(text);
  std::string rows(text);
  if (lowered(first.text).find(kSensFactor) != std::string::npos) {
    const std::optional<double> sensFactor = sensFactorOf(first.text);
    if (!sensFactor) {
      Error error = makeError(ErrorCode::kNotANumber, {"\"" + std::string(first.text) + "\""});
      error.line = first.number;
      read.error = error;
      return read;
    }
    read.calibration.sensFactorDb = *sensFactor;
    // The line becomes a comment, so the rows keep their line numbers in any error.
    rows.replace(first.end - first.text.size(), first.text.size(), "*");
  }
  MeasurementRead points = readMeasurement(rows);
  if (!points.ok()) {
    read.error = points.error;
    return read;
  }
  read.calibration.points = std::move(points.points);
  return read;
}

GridCurve calibrated(const GridCurve& measured, const MicCalibration& calibration) {
  GridCurve out = measured;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    if (!measured.present(i)) {
      continue;
    }
    const double correction = calibration.points.empty()
                                  ? 0.0
                                  : levelAtFrequency(calibration.points, GridCurve::frequencyHz(i));
    // A negative factor raises the level: 80 dB with a correction of 1.5 and a factor of -0.74
    // gives 79.24 dB.
    out.setLevelDb(i, measured.levelDb(i) - correction - calibration.sensFactorDb);
  }
  return out;
}

}  // namespace orlivo
