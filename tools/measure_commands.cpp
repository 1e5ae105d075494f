/*
 * Turns measurement files into CSV on the response grid, or into a suggested set of equalizer
 * bands. Both commands read the points through the same reader and resample them to the grid
 * before using them. The autoeq path first validates its text options, then builds the target,
 * then hands measurement, target, limits and factory bands to the fitter and prints its result as
 * JSON. Each step that fails has already written its error line, so the callers just return.
 */
#include "tools/measure_commands.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/measure/eq_fitter.h"
#include "app/measure/measurement_reader.h"
#include "app/measure/suggestion_input.h"
#include "app/measure/target_curve.h"
#include "app/platform/native_text.h"
#include "app/store/factory_defaults.h"
#include "tools/commands.h"

namespace orlivo::tool {

namespace {

using json = nlohmann::ordered_json;

struct AutoEqOptions {
  std::string measurement;
  std::string target = "flat";
  std::string bassShelf;
  double tiltDbPerDecade = 0.0;
  std::string range = "20:20000";
  int bands = kBandCount;
  // Taken from the fitter's own limits, so the default here follows any change made there.
  double maxBoostDb = FitLimits{}.maxBoostDb;
  std::string smoothing = "1/6";
};

// The points of a measurement file, or one line on stderr (exit code 2) and none.
std::optional<std::vector<MeasuredPoint>> readPointsOrFail(const std::string& path) {
  // The path arrives as UTF-8 and must become a native path before the file system sees it.
  const std::filesystem::path native = pathFromUtf8(path);
  std::error_code error;
  std::ifstream in(native, std::ios::binary);
  // The error_code overload returns false for a missing path instead of throwing. The type check
  // is needed besides the stream check because opening a directory can succeed on some systems.
  if (!std::filesystem::is_regular_file(native, error) || !in) {
    fail(inFile(makeError(ErrorCode::kFileNotReadable), path));
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MeasurementRead read = readMeasurement(text);
  if (!read.ok()) {
    fail(inFile(*read.error, path));
    return std::nullopt;
  }
  return std::move(read.points);
}

// Removes the absolute level of a curve, so that measurements and target files taken at different
// volumes can be compared by shape.
GridCurve normalised(const GridCurve& curve) { return curve.shifted(curve.normalisingShiftDb()); }

void runMeasureShow(const std::string& path) {
  const std::optional<std::vector<MeasuredPoint>> points = readPointsOrFail(path);
  if (!points) {
    return;
  }
  const GridCurve curve = GridCurve::resampled(*points);
  std::printf("frequency_hz,level_db\n");
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    // A point outside the measured range still gets a row, with an empty level, so the row count
    // and frequencies are the same for every measurement.
    if (curve.present(i)) {
      std::printf("%.9f,%.9f\n", GridCurve::frequencyHz(i), curve.levelDb(i));
    } else {
      std::printf("%.9f,\n", GridCurve::frequencyHz(i));
    }
  }
}

// Matches the exact text, so "1/6" is accepted but "0.1667" is not; the caller reports the
// failure.
std::optional<Smoothing> smoothingNamed(const std::string& name) {
  if (name == "none") {
    return Smoothing::kNone;
  }
  if (name == "1/3") {
    return Smoothing::kThird;
  }
  if (name == "1/6") {
    return Smoothing::kSixth;
  }
  if (name == "1/12") {
    return Smoothing::kTwelfth;
  }
  return std::nullopt;
}

// "A:B" as two numbers; none when the text is not of that form.
std::optional<std::pair<double, double>> numberPair(const std::string& text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  try {
    std::size_t used = 0;
    const std::string first = text.substr(0, at);
    const std::string second = text.substr(at + 1);
    const double a = std::stod(first, &used);
    // stod stops at the first character it can't use, so the count shows trailing text. For
    // "20:20k" the second half uses 2 of 3 characters and the pair is rejected.
    if (used != first.size()) {
      return std::nullopt;
    }
    const double b = std::stod(second, &used);
    // stod also accepts "inf" and "nan". They are refused here because a NaN would pass the
    // callers' range comparisons, which are all false for it.
    if (used != second.size() || !std::isfinite(a) || !std::isfinite(b)) {
      return std::nullopt;
    }
    return std::make_pair(a, b);
  } catch (const std::exception&) {
    // stod throws for text without a number, such as the empty second half of "20:", and for
    // values out of range.
    return std::nullopt;
  }
}

// The target the options describe: flat or a file, plus the shelf and tilt; none after a failure.
std::optional<GridCurve> targetOrFail(const AutoEqOptions& options) {
  GridCurve base = GridCurve::flat(0.0);
  // The word "flat" is a keyword and is never opened as a file; a file of that name needs a path
  // such as "./flat".
  if (options.target != "flat") {
    const std::optional<std::vector<MeasuredPoint>> points = readPointsOrFail(options.target);
    if (!points) {
      return std::nullopt;
    }
    base = normalised(GridCurve::resampled(*points));
  }
  HouseCurve house{.bassShelfDb = 0.0, .tiltDbPerDecade = options.tiltDbPerDecade};
  if (!options.bassShelf.empty()) {
    const auto shelf = numberPair(options.bassShelf, '@');
    // The gain comes first and the corner second: "6@80" gives 6 dB at 80 Hz. Both limits are
    // inclusive, so 30 dB at 20 Hz still passes.
    if (!shelf || shelf->second < 20.0 || shelf->second > 20000.0 || std::abs(shelf->first) > 30) {
      fail("--bass-shelf: \"" + options.bassShelf +
           "\" is not DB@HZ (gain -30..30 dB at 20..20000 Hz)");
      return std::nullopt;
    }
    house.bassShelfDb = shelf->first;
    house.bassCornerHz = shelf->second;
  }
  // The shelf and tilt are added after the target file was normalised, so normalising can't shift
  // them away.
  return base.plus(houseCurveOnGrid(house).levels());
}

// Checks the options that need more than a range check; fills the input's range and smoothing.
bool settingsOrFail(const AutoEqOptions& options, SuggestionInput& input) {
  const std::optional<Smoothing> smoothing = smoothingNamed(options.smoothing);
  if (!smoothing) {
    fail("--smoothing: \"" + options.smoothing + "\" is not none, 1/3, 1/6 or 1/12");
    return false;
  }
  const auto range = numberPair(options.range, ':');
  // The ends 20 and 20000 are allowed, but an empty range such as "500:500" is not.
  if (!range || range->first < 20.0 || range->second > 20000.0 || range->first >= range->second) {
    fail("--range: \"" + options.range + "\" is not LO:HI within 20:20000 with LO below HI");
    return false;
  }
  input.fit.smoothing = *smoothing;
  input.fit.lowHz = range->first;
  input.fit.highHz = range->second;
  input.fit.limits.maxBoostDb = options.maxBoostDb;
  return true;
}

json errorsJson(const FitErrors& errors) {
  return {{"rmsDb", errors.rmsDb}, {"maxDb", errors.maxDb}};
}

void runAutoEq(const AutoEqOptions& options) {
  SuggestionInput input;
  if (!settingsOrFail(options, input)) {
    return;
  }
  const std::optional<std::vector<MeasuredPoint>> points = readPointsOrFail(options.measurement);
  // Without points the target stays empty too, so the single check below covers both failures and
  // points can be dereferenced after it.
  std::optional<GridCurve> target = points ? targetOrFail(options) : std::nullopt;
  if (!target) {
    return;
  }
  input.fit.measurement = normalised(GridCurve::resampled(*points));
  input.fit.target = std::move(*target);
  // The factory bands, flat: the first N of them are free.
  for (int b = 0; b < kBandCount; ++b) {
    // Every band gets its factory frequency and Q at 0 dB, even those the fit may not use. The Q
    // value is held in tenths, so 43 becomes 4.3.
    input.fit.bands[static_cast<std::size_t>(b)] = {
        static_cast<double>(kFactoryBandFrequencies[static_cast<std::size_t>(b)]), 0.0,
        factoryBandQValue(b) / 10.0};
    // With --bands 5 the indices 0 to 4 are usable.
    if (b < options.bands) {
      input.usableBands.push_back(b);
    }
  }
  const FitResult result = suggestBands(input);
  // No grid point took part in the error before the fit, so there is nothing to report but the
  // range that was asked for.
  if (result.before.points == 0) {
    fail(makeError(ErrorCode::kNothingInRange, {options.range}));
    return;
  }
  json bands = json::array();
  // Lists the bands the fit used, by zero-based index; the cast drops any fraction of the
  // frequency.
  for (int b : result.usedBands) {
    const PeakBand& band = result.bands[static_cast<std::size_t>(b)];
    bands.push_back({{"band", b},
                     {"frequencyHz", static_cast<int>(band.frequencyHz)},
                     {"gainDb", band.gainDb},
                     {"q", band.q}});
  }
  // The ordered JSON type keeps the keys in the order written here.
  const json out = {{"bands", bands},
                    {"before", errorsJson(result.before)},
                    {"after", errorsJson(result.after)},
                    {"bandsUsed", result.usedBands.size()}};
  std::printf("%s\n", out.dump(2).c_str());
}

}  // namespace

void registerMeasureCommands(CLI::App& app) {
  auto shown = std::make_shared<std::string>();
  CLI::App* show = app.add_subcommand(
      "measure-show", "print a measurement resampled to the 1024-point response grid as CSV");
  show->add_option("MEASUREMENT", *shown, "measurement export (text, .frd or CSV)")->required();
  show->callback([shown] { runMeasureShow(*shown); });

  auto options = std::make_shared<AutoEqOptions>();
  CLI::App* cmd = app.add_subcommand("autoeq", "suggest equalizer bands for a measurement");
  cmd->add_option("MEASUREMENT", options->measurement, "measurement export")->required();
  cmd->add_option("--target", options->target, "flat, or a target file in the same formats");
  cmd->add_option("--bass-shelf", options->bassShelf, "bass shelf on the target, DB@HZ");
  cmd->add_option("--tilt", options->tiltDbPerDecade, "treble tilt above 1 kHz, dB per decade")
      ->check(CLI::Range(-20.0, 20.0));
  cmd->add_option("--range", options->range, "frequency range to correct, LO:HI (Hz)");
  cmd->add_option("--bands", options->bands, "bands the fit may use, 1..36")
      ->check(CLI::Range(1, kBandCount));
  cmd->add_option("--max-boost", options->maxBoostDb, "highest boost, dB (0..10)")
      ->check(CLI::Range(0.0, 10.0));
  cmd->add_option("--smoothing", options->smoothing, "none, 1/3, 1/6 or 1/12");
  cmd->callback([options] { runAutoEq(*options); });
}

}  // namespace orlivo::tool
