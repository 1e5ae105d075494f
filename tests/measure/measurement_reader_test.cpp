/*
 * Feeds whole export texts to the measurement reader and checks either the points it returns or
 * the error it reports. Two tables drive most of it: one of accepted layouts that should all yield
 * the same three points, one of texts that must be refused with a code, a position and a readable
 * reason. Each table row becomes a test of its own, so a new format or failure needs only a new
 * row. The tests at the end cover the error wording and the row limit.
 */
#include "app/measure/measurement_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/error_texts.h"

namespace orlivo {
namespace {

struct GoodExport {
  const char* name;
  std::string text;
  std::vector<MeasuredPoint> points;
};

// Exports as measurement programs and spreadsheets write them.
const std::vector<MeasuredPoint> kThreePoints = {{20.0, 71.5}, {1000.0, 80.25}, {20000.0, 68.0}};

// Rows differ in separators, line ends, comments and extra columns. The phase column is dropped,
// and where a header names the columns, they are found by name and not by position. Repeated
// frequencies merge into their mean level: 71 and 72 at 20 Hz give 71.5, and 80 and 80.5 at 1000
// Hz give 80.25. The text with lone carriage returns also has no line end after its last row.
std::vector<GoodExport> goodExports() {
  return {
      {"StarCommentsWithPhase",
       "* Measurement data measured by a sweep\n* Source: Left, 48 kHz\n"
       "* Freq(Hz) SPL(dB) Phase(degrees)\n20 71.5 -12.3\n1000 80.25 45\n20000 68.0 170.1\n",
       kThreePoints},
      {"HashCommentsWithoutPhase", "# exported\n#\n20\t71.5\n1000\t80.25\n20000\t68\n",
       kThreePoints},
      {"FrdWithExponents", "20.000 7.15e1 0\n1.0E3 8.025e+01 0\n2e4 68 0\n", kThreePoints},
      {"CommasWithSpaces", "20, 71.5, -12\n1000, 80.25, 45\n20000, 68, 170\n", kThreePoints},
      {"Semicolons", "20;71.5\n1000;80.25;\n20000;68\n", kThreePoints},
      {"CsvHeaderNamesColumns",
       "phase_deg,frequency_hz,spl_db\n-12,20,71.5\n45,1000,80.25\n170,20000,68\n", kThreePoints},
      {"CrLfAndBlankLines", "* comment\r\n\r\n20 71.5\r\n1000 80.25\r\n20000 68\r\n", kThreePoints},
      {"LoneCarriageReturns", "20 71.5\r1000 80.25\r20000 68", kThreePoints},
      {"BomAndUtf8Comment", "\xEF\xBB\xBF* Phase (\xC2\xB0)\n20 71.5\n1000 80.25\n20000 68\n",
       kThreePoints},
      {"DuplicatesAveraged", "20 71\n20 72\n1000 80\n1000 80.5\n20000 68\n", kThreePoints},
      {"LeadingPlusAndIndent", "  +20 +71.5\n\t1000 80.25\n20000 68\n", kThreePoints},
  };
}

class GoodExportTest : public ::testing::TestWithParam<GoodExport> {};

TEST_P(GoodExportTest, ReadsTheRisingPoints) {
  const MeasurementRead read = readMeasurement(GetParam().text);
  // The streamed text is evaluated only on failure, so the error is dereferenced only when there
  // is one.
  ASSERT_TRUE(read.ok()) << errorText(*read.error, Language::kEnglish);
  // Must stop the test on a mismatch, because the loop indexes both vectors by the size of the
  // first.
  ASSERT_EQ(read.points.size(), GetParam().points.size());
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    EXPECT_DOUBLE_EQ(read.points[i].frequencyHz, GetParam().points[i].frequencyHz) << i;
    EXPECT_DOUBLE_EQ(read.points[i].levelDb, GetParam().points[i].levelDb) << i;
  }
}

// GoogleTest builds test names from these, so they must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Exports, GoodExportTest, ::testing::ValuesIn(goodExports()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadExport {
  const char* name;
  std::string text;
  ErrorCode code;
  // Counted from 1 with comment lines included; 0 when the error belongs to the text as a whole.
  int line;
  int column;          // the field that is not a number, else 0
  const char* reason;  // a part of the English text
};

std::vector<BadExport> badExports() {
  using enum ErrorCode;
  // The UTF-16 text needs its explicit length of 6, since a plain literal would end at the first
  // NUL. Its pieces are split because a hex escape would swallow the following "2", and "\0"
  // followed by "0" would read as a single octal escape. Only the first row may be a header, so a
  // repeated one is reported as a bad number in column 1.
  return {
      {"TextInANumber", "* head\n20 71.5\n1000 8O.25\n", kNotANumber, 3, 2,
       "\"8O.25\" is not a number"},
      {"OneColumn", "20\n1000\n", kOneColumn, 1, 0, "one column"},
      {"DescendingFrequencies", "20000 68\n1000 80\n20 71\n", kFrequencyNotIncreasing, 2, 0,
       "frequencies go down (1000 Hz after 20000 Hz)"},
      {"Empty", "", kNoDataRows, 0, 0, "no data rows"},
      {"CommentsOnly", "* nothing measured\r\n# still nothing\r\n", kNoDataRows, 0, 0,
       "no data rows"},
      {"HeaderOnly", "frequency,spl\n", kNoDataRows, 0, 0, "no data rows"},
      {"SingleFrequency", "1000 80\n1000 81\n", kTooFewPoints, 2, 0, "one frequency only"},
      {"ColumnCountChanges", "20 71 0\n1000 80\n", kFieldCountChanges, 2, 0,
       "2 fields where line 1 has 3"},
      {"SecondHeader", "freq,spl\n20,71\nfreq,spl\n", kNotANumber, 3, 1, "is not a number"},
      {"DecimalCommaWithSemicolons", "20;71,5\n1000;80\n", kDecimalComma, 1, 2, "decimal point"},
      {"ZeroFrequency", "0 71\n1000 80\n", kFrequencyNotPositive, 1, 0, "above 0 Hz"},
      {"NotFinite", "20 inf\n1000 80\n", kNotANumber, 1, 2, "is not a number"},
      {"EmptyField", "20,,71\n", kNotANumber, 1, 2, "\"\" is not a number"},
      {"Utf16",
       std::string("\xFF\xFE"
                   "2\0"
                   "0\0",
                   6),
       kUtf16Text, 1, 0, "UTF-16"},
      {"Latin1Comment", "* Phase (\xB0)\n20 71\n1000 80\n", kNotUtf8Text, 1, 0, "not UTF-8"},
  };
}

class BadExportTest : public ::testing::TestWithParam<BadExport> {};

TEST_P(BadExportTest, IsRefusedWithCodeLineAndReasonKeepingNothing) {
  const MeasurementRead read = readMeasurement(GetParam().text);
  ASSERT_FALSE(read.ok());
  // Good rows before the bad one must not come back as a partial measurement.
  EXPECT_TRUE(read.points.empty());
  const std::string text = errorText(*read.error, Language::kEnglish);
  EXPECT_EQ(read.error->code, GetParam().code) << text;
  EXPECT_EQ(read.error->line, GetParam().line) << text;
  EXPECT_EQ(read.error->column, GetParam().column) << text;
  EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Exports, BadExportTest, ::testing::ValuesIn(badExports()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurementReader, ErrorTextNamesTheLineOnlyWhenThereIsOne) {
  Error row = makeError(ErrorCode::kFrequencyNotPositive);
  row.line = 7;
  EXPECT_EQ(errorText(row, Language::kEnglish), "line 7: frequency must be above 0 Hz");
  EXPECT_EQ(errorText(row, Language::kChinese), "第 7 行：频率必须大于 0 Hz");
  EXPECT_EQ(errorText(makeError(ErrorCode::kNoDataRows), Language::kEnglish), "no data rows");
}

TEST(MeasurementReader, RefusesMoreRowsThanTheLimit) {
  std::string text;
  // Frequencies rise by 1 Hz per row, so neither order nor duplicates can cause the refusal; the
  // line reported is the first one past the limit.
  for (int i = 1; i <= kMaxMeasurementRows + 1; ++i) {
    text += std::to_string(i) + " 80\n";
  }
  const MeasurementRead read = readMeasurement(text);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error->code, ErrorCode::kTooManyRows);
  EXPECT_EQ(read.error->line, kMaxMeasurementRows + 1);
}

}  // namespace
}  // namespace orlivo
