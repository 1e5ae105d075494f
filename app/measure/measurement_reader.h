#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform/error.h"

namespace orlivo {

// One point of a frequency response: level in dB at a frequency in Hz.
struct MeasuredPoint {
  double frequencyHz = 0.0;
  double levelDb = 0.0;

  bool operator==(const MeasuredPoint&) const = default;
};

// The points of a measurement file, or why it was refused (then no point is kept). The error
// names the 1-based line (Error::line), or 0 when the file as a whole is at fault (no data rows),
// and for a field that is not a number its 1-based column (Error::column); errorText() gives
// "line 12: ..." in either language.
struct MeasurementRead {
  std::vector<MeasuredPoint> points;
  std::optional<Error> error;

  bool ok() const { return !error.has_value(); }
};

// Reads the text exports of measurement software (also .frd files and CSV with a header row):
//   - UTF-8, with or without a byte-order mark; lines end in LF, CRLF or CR;
//   - blank lines and lines starting with '*' or '#' are comments;
//   - one optional header row (its first field not a number) before the data picks the
//     frequency and level columns by name ("freq"/"hz", "spl"/"db"/"mag"/"level"/"gain");
//     without one, the first column is the frequency and the second the level, and a third
//     (phase) and more are read but not used;
//   - fields are separated by semicolons when a row has one, else by commas when it has one,
//     else by spaces and tabs; numbers use a decimal point and may have an exponent.
// Every data row has the field count of the first one; every field is a finite number; the
// frequency is above 0 Hz and never falls from one row to the next (a file whose rows go
// backwards is two exports pasted together or has its columns swapped, and a silent sort would
// hide that). Rows of the same frequency are averaged into one point, so the points come out
// in strictly rising frequency. At least two frequencies are needed.
MeasurementRead readMeasurement(std::string_view text);

// At most this many data rows are read; a longer file is refused.
inline constexpr int kMaxMeasurementRows = 200000;

}  // namespace orlivo
