// The measurement reader with any file content: a refused file keeps no point and names a line of
// the file (or none) and a code of the table; an accepted one has at least two points of finite
// level at rising positive frequencies, and its curve on the response grid is finite wherever it is
// present, smoothed or not.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/measure/grid_curve.h"
#include "app/measure/measurement_reader.h"
#include "app/platform/error_texts.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlivo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const MeasurementRead read = readMeasurement(text);
  if (!read.ok()) {
    FUZZ_CHECK(read.points.empty());
    const auto lineBreaks =
        std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
    FUZZ_CHECK(read.error->line >= 0 && read.error->line <= lineBreaks + 1);
    FUZZ_CHECK(read.error->code != ErrorCode::kNone && hasErrorTexts(read.error->code));
    FUZZ_CHECK(!errorText(*read.error, Language::kChinese).empty());
    return 0;
  }
  FUZZ_CHECK(read.points.size() >= 2);
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    FUZZ_CHECK(read.points[i].frequencyHz > 0 && std::isfinite(read.points[i].frequencyHz));
    FUZZ_CHECK(std::isfinite(read.points[i].levelDb));
    FUZZ_CHECK(i == 0 || read.points[i].frequencyHz > read.points[i - 1].frequencyHz);
  }
  const GridCurve curve = GridCurve::resampled(read.points);
  const GridCurve shown = curve.shifted(curve.normalisingShiftDb()).smoothed(Smoothing::kThird);
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    const bool inside = f >= read.points.front().frequencyHz * (1 - 1e-9) &&
                        f <= read.points.back().frequencyHz * (1 + 1e-9);
    FUZZ_CHECK(curve.present(i) == inside);
    FUZZ_CHECK(shown.present(i) == inside);
    FUZZ_CHECK(!inside || std::isfinite(shown.levelDb(i)));
  }
  return 0;
}
