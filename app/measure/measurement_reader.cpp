/*
 * Turns the text of an exported measurement into points of strictly rising frequency, or into one
 * error that names the line. The text is cut into lines and its encoding checked before any row is
 * read; each remaining row is then split into fields and offered first as a header, then as data.
 * The row reader carries the state between rows: the column choice and field count fixed by the
 * first data row, and the last point, which later rows of the same frequency are averaged into.
 * Reading stops at the first error, and a failed read returns no points.
 */
#include "app/measure/measurement_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "app/platform/utf8.h"

namespace orlivo {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Cuts text into lines at LF, CRLF or a lone CR.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') {
      continue;
    }
    // Empty lines are kept, so an index plus one is the line number that errors report.
    lines.push_back(text.substr(start, i - start));
    // CRLF is consumed as one break; otherwise it would add an empty line and throw off the
    // numbers after it.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    }
    start = i + 1;
  }
  // Text that ends in a line break does not get an extra empty line.
  if (start < text.size()) {
    lines.push_back(text.substr(start));
  }
  return lines;
}

// The fields of one row: at semicolons when it has one, else at commas when it has one, else at
// runs of spaces and tabs. One trailing separator is allowed (spreadsheets write them).
std::vector<std::string_view> splitFields(std::string_view row) {
  std::vector<std::string_view> fields;
  // Semicolons go first because commas may then be decimal marks: "1000;62,5" becomes "1000" and
  // "62,5", which is later reported as a decimal comma.
  const char separator = row.find(';') != std::string_view::npos   ? ';'
                         : row.find(',') != std::string_view::npos ? ','
                                                                   : '\0';
  if (separator == '\0') {
    std::size_t i = 0;
    while (i < row.size()) {
      // Without a further blank the search gives npos, which the minimum turns into the end of the
      // row.
      const std::size_t end = std::min(row.find_first_of(" \t", i), row.size());
      fields.push_back(row.substr(i, end - i));
      i = row.find_first_not_of(" \t", end);
      i = i == std::string_view::npos ? row.size() : i;
    }
    return fields;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = row.find(separator, start);
    fields.push_back(trimBlanks(row.substr(start, end - start)));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  // "100,80," yields two fields. Of several trailing separators just one is forgiven: "100,,"
  // keeps an empty second field, which then fails as a number.
  if (fields.size() > 1 && fields.back().empty()) {
    fields.pop_back();
  }
  return fields;
}

// A decimal number with a point and an optional exponent; nothing else in the field.
std::optional<double> parseNumber(std::string_view field) {
  // from_chars does not accept a leading plus sign.
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
  }
  double value = 0.0;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
  // Parsing stops at the first character that does not fit, so "85dB" is refused because the end
  // was not reached. The finite test is needed as from_chars also reads "inf" and "nan".
  if (field.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The shortest text that reads back as the same number ("900", "62.5").
std::string numberText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(std::begin(text), std::end(text), value);
  return ec == std::errc() ? std::string(std::begin(text), end) : std::string("?");
}

std::string quoted(std::string_view field) {
  constexpr std::size_t kShown = 24;
  std::string shown(field.substr(0, kShown));
  if (field.size() > kShown) {
    shown += "...";
  }
  return "\"" + shown + "\"";
}

bool containsAny(const std::string& lowered, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&lowered](std::string_view word) {
    return lowered.find(word) != std::string::npos;
  });
}

// Changes ASCII letters only, independent of the locale; the bytes of other UTF-8 characters pass
// through unchanged.
std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return out;
}

// Reads the rows of one file, in order, into points.
class RowReader {
 public:
  // A header row (first field not a number) before any data; false when the row is data.
  bool takeHeader(const std::vector<std::string_view>& fields);
  // A data row; sets the error when it is malformed.
  void takeRow(int line, const std::vector<std::string_view>& fields);
  // Moves the result out, so it is called once, after the last row.
  MeasurementRead finish();
  bool failed() const { return _result.error.has_value(); }
  int dataRows() const { return _dataRows; }

 private:
  // A column of 0 means the error concerns the row or file as a whole; real columns count from 1.
  void fail(int line, ErrorCode code, std::vector<std::string> values = {}, int column = 0) {
    Error error = makeError(code, std::move(values));
    error.line = line;
    error.column = column;
    _result.error = std::move(error);
  }
  bool checkShape(int line, const std::vector<std::string_view>& fields);
  void addPoint(int line, double frequencyHz, double levelDb);

  MeasurementRead _result;
  std::vector<std::string> _header;
  std::size_t _frequencyColumn = 0;
  std::size_t _levelColumn = 1;
  // Zero until the first data row sets the width that later rows must match.
  std::size_t _fieldCount = 0;
  int _firstDataLine = 0;
  int _lastLine = 0;
  int _dataRows = 0;
  // Rows after the first one at the current frequency.
  int _sameFrequencyRows = 0;
};

// Accepts one header at most. A second row of text is treated as data and fails there as not a
// number.
bool RowReader::takeHeader(const std::vector<std::string_view>& fields) {
  if (_dataRows > 0 || !_header.empty() || parseNumber(fields.front())) {
    return false;
  }
  for (std::string_view field : fields) {
    _header.push_back(lowered(field));
  }
  return true;
}

bool RowReader::checkShape(int line, const std::vector<std::string_view>& fields) {
  if (fields.size() < 2) {
    fail(line, ErrorCode::kOneColumn);
    return false;
  }
  if (_fieldCount == 0) {
    _fieldCount = fields.size();
    _firstDataLine = line;
    // A header of the same width names the columns; otherwise the first two are used.
    if (_header.size() == fields.size()) {
      // Returns the first column whose name contains one of the words. Skipping the frequency
      // column keeps the level from being read from it as well.
      auto find = [this](std::initializer_list<std::string_view> words, std::size_t skip) {
        for (std::size_t c = 0; c < _header.size(); ++c) {
          if (c != skip && containsAny(_header[c], words)) {
            return c;
          }
        }
        return std::string::npos;
      };
      const std::size_t f = find({"freq", "hz"}, std::string::npos);
      _frequencyColumn = f == std::string::npos ? 0 : f;
      const std::size_t l = find({"spl", "db", "mag", "level", "gain", "ampl"}, _frequencyColumn);
      // When no name suggests a level, the second column is taken, or the first if the frequency
      // is not there. For the header "phase;freq;spl" the frequency is column 1 and the level
      // column 2, counted from 0.
      _levelColumn = l != std::string::npos ? l : (_frequencyColumn == 0 ? 1 : 0);
    }
  }
  if (fields.size() != _fieldCount) {
    fail(line, ErrorCode::kFieldCountChanges,
         {std::to_string(fields.size()), std::to_string(_firstDataLine),
          std::to_string(_fieldCount)});
    return false;
  }
  return true;
}

void RowReader::takeRow(int line, const std::vector<std::string_view>& fields) {
  if (!checkShape(line, fields)) {
    return;
  }
  // Counted before the test, so a file with exactly the maximum number of rows still passes.
  if (++_dataRows > kMaxMeasurementRows) {
    fail(line, ErrorCode::kTooManyRows, {std::to_string(kMaxMeasurementRows)});
    return;
  }
  std::vector<double> values;
  values.reserve(fields.size());
  for (std::size_t column = 0; column < fields.size(); ++column) {
    const std::string_view field = fields[column];
    // Each field has to be a number, also in columns that are not used, such as a phase.
    const std::optional<double> value = parseNumber(field);
    if (!value) {
      // A comma can be left inside a field only if the row was split at semicolons, so it points
      // to a decimal comma and not to a separator.
      const bool decimalComma = field.find(',') != std::string_view::npos;
      fail(line, decimalComma ? ErrorCode::kDecimalComma : ErrorCode::kNotANumber, {quoted(field)},
           static_cast<int>(column) + 1);
      return;
    }
    values.push_back(*value);
  }
  addPoint(line, values[_frequencyColumn], values[_levelColumn]);
}

void RowReader::addPoint(int line, double frequencyHz, double levelDb) {
  if (frequencyHz <= 0.0) {
    fail(line, ErrorCode::kFrequencyNotPositive);
    return;
  }
  std::vector<MeasuredPoint>& points = _result.points;
  // Only a step backwards is refused; an equal frequency is merged below. The points therefore
  // rise strictly, which interpolation in log frequency needs to avoid dividing by zero.
  if (!points.empty() && frequencyHz < points.back().frequencyHz) {
    fail(line, ErrorCode::kFrequencyNotIncreasing,
         {numberText(frequencyHz), numberText(points.back().frequencyHz)});
    return;
  }
  _lastLine = line;
  if (!points.empty() && frequencyHz == points.back().frequencyHz) {
    // A running mean of the rows of one frequency.
    ++_sameFrequencyRows;
    MeasuredPoint& last = points.back();
    // Levels of 80, 86 and 89 at one frequency give 80, then 83, then 83 + 6 / 3 = 85, their mean.
    last.levelDb += (levelDb - last.levelDb) / (_sameFrequencyRows + 1);
    return;
  }
  _sameFrequencyRows = 0;
  points.push_back({frequencyHz, levelDb});
}

MeasurementRead RowReader::finish() {
  if (!failed() && _result.points.empty()) {
    // There is no row to point to, so the line is 0.
    fail(0, ErrorCode::kNoDataRows);
  } else if (!failed() && _result.points.size() < 2) {
    // Many rows of a single frequency also end here, since they merged into one point.
    fail(_lastLine, ErrorCode::kTooFewPoints);
  }
  if (failed()) {
    // Callers thus get either an error or at least two points, not a partial curve.
    _result.points.clear();
  }
  return std::move(_result);
}

// The encoding checks that come before any row: a UTF-16 export, or bytes that are not UTF-8.
std::optional<Error> encodingError(std::string_view text,
                                   const std::vector<std::string_view>& lines) {
  // Tested first because these bytes are not valid UTF-8 either, and the general check would give
  // the less helpful error.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    Error error = makeError(ErrorCode::kUtf16Text);
    error.line = 1;
    return error;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A zero byte is valid UTF-8, so it needs its own test. Checking line by line gives the error
    // its line number.
    if (!isValidUtf8(lines[i]) || lines[i].find('\0') != std::string_view::npos) {
      Error error = makeError(ErrorCode::kNotUtf8Text);
      error.line = static_cast<int>(i) + 1;
      return error;
    }
  }
  return std::nullopt;
}

}  // namespace

MeasurementRead readMeasurement(std::string_view text) {
  // Left in place, the mark would stick to the first field, and a first data row would be taken
  // for a header.
  if (text.starts_with(kUtf8Bom)) {
    text.remove_prefix(kUtf8Bom.size());
  }
  const std::vector<std::string_view> lines = splitLines(text);
  if (std::optional<Error> error = encodingError(text, lines)) {
    return {{}, std::move(error)};
  }
  RowReader reader;
  for (std::size_t i = 0; i < lines.size() && !reader.failed(); ++i) {
    const std::string_view row = trimBlanks(lines[i]);
    if (row.empty() || row.front() == '*' || row.front() == '#') {
      continue;
    }
    const std::vector<std::string_view> fields = splitFields(row);
    if (!reader.takeHeader(fields)) {
      reader.takeRow(static_cast<int>(i) + 1, fields);
    }
  }
  return reader.finish();
}

}  // namespace orlivo
