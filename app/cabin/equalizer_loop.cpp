/*
 * Measures one output in the virtual cabin, fits its equalizer to a flat target, writes the fitted
 * bands into the tuning and measures again. The fit works on the first measurement with the
 * output's own filters taken out, so the new band values replace the old ones instead of adding to
 * them. Both measurements are scored over the same range, the one the fit request was given.
 */
#include "app/cabin/equalizer_loop.h"

#include <cmath>

#include "app/cabin/cabin_measurement.h"
#include "app/filters/response_state.h"
#include "app/measure/suggestion_input.h"

namespace orlivo {

namespace {

// "Suggest EQ"'s input for the output: the loudspeaker in the car at 0 dB over the pass band,
// the output's bands (all usable, none kept) and crossover as the chart draws them.
SuggestionInput suggestionFor(const GridCurve& measured, const ModeModel& mode, int output) {
  ResponseState chart;
  chart.initFilters(mode, output);
  SuggestionInput input;
  input.fit.target = GridCurve::flat(0.0);
  input.fit.crossoverDb = chart.slotLevelDb(ResponseState::kHighPassSlot);
  const std::vector<double> lowPass = chart.slotLevelDb(ResponseState::kLowPassSlot);
  for (std::size_t i = 0; i < lowPass.size(); ++i) {
    // Levels in dB add where filters multiply, so the sum is the curve of both crossover filters
    // together.
    input.fit.crossoverDb[i] += lowPass[i];
  }
  const auto o = static_cast<std::size_t>(output);
  for (int band = 0; band < kBandCount; ++band) {
    const EqualizerModel& values = mode.eqBands[o][static_cast<std::size_t>(band)];
    // Stored gains are hundredths of a dB and stored Q tenths: 350 and 14 become 3.5 dB and Q 1.4.
    input.fit.bands[static_cast<std::size_t>(band)] = {static_cast<double>(values.frequency),
                                                       values.gain / 100.0, values.qValue / 10.0};
    input.usableBands.push_back(band);
  }
  const CrossOverModel& crossOver = mode.crossOvers[o];
  // Order 0 means no filter on that side, so its corner is left as the input starts out.
  if (filterOrderOfSlope(crossOver.highSlope) > 0) {
    input.highPassHz = crossOver.highFrequency;
  }
  if (filterOrderOfSlope(crossOver.lowSlope) > 0) {
    input.lowPassHz = crossOver.lowFrequency;
  }
  // Built before the measurement is filled in, and used only for its range: the shift to a mean of
  // 0 dB needs it.
  const FitRequest range = fitRequestOf(input);
  input.fit.measurement = withoutOutputFilters(measured, mode, output)
                              .shifted(-measured.meanDb(range.lowHz, range.highHz));
  return input;
}

// Writes only the bands the fit was free to move, rounded to the stored steps: 3.456 dB becomes
// 346, Q 1.44 becomes 14.
void applyBands(const FitResult& fit, ModeModel& mode, int output) {
  auto& bands = mode.eqBands[static_cast<std::size_t>(output)];
  for (int band : fit.freeBands) {
    const PeakBand& fitted = fit.bands[static_cast<std::size_t>(band)];
    applyBandGain(bands, band, static_cast<int>(std::lround(fitted.gainDb * 100.0)), kBandCount);
    bands[static_cast<std::size_t>(band)].frequency =
        static_cast<int>(std::lround(fitted.frequencyHz));
    bands[static_cast<std::size_t>(band)].qValue = static_cast<int>(std::lround(fitted.q * 10.0));
  }
}

}  // namespace

double rmsAboutMeanDb(const GridCurve& curve, double loHz, double hiHz) {
  const GridCurve smooth = curve.smoothed(Smoothing::kSixth);
  const double mean = smooth.meanDb(loHz, hiHz);
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    // The same range limits as the mean; with no point left in it the result is 0, not a division
    // by zero.
    if (smooth.present(i) && f >= loHz && f <= hiHz) {
      sum += (smooth.levelDb(i) - mean) * (smooth.levelDb(i) - mean);
      ++count;
    }
  }
  return count > 0 ? std::sqrt(sum / count) : 0.0;
}

EqualizerLoopResult closeEqualizerLoop(const VirtualCabin& cabin, Tuning& tuning,
                                       const std::string& seat, int output,
                                       const TestSignal& signal) {
  EqualizerLoopResult result;
  result.output = output;
  result.before = measureInCabin(cabin, tuning, seat, {output}, signal);
  const SuggestionInput input = suggestionFor(result.before, tuning.mode, output);
  const FitRequest request = fitRequestOf(input);
  const FitResult fit = fitEqualizer(request);
  // Changes the caller's tuning, which the second measurement then plays through; the fitted bands
  // stay there on return.
  applyBands(fit, tuning.mode, output);
  result.after = measureInCabin(cabin, tuning, seat, {output}, signal);
  result.lowHz = request.lowHz;
  result.highHz = request.highHz;
  result.rmsBeforeDb = rmsAboutMeanDb(result.before, request.lowHz, request.highHz);
  result.rmsAfterDb = rmsAboutMeanDb(result.after, request.lowHz, request.highHz);
  result.predictedAfterDb = fit.after.rmsDb;
  result.bandsUsed = fit.usedBands.size();
  return result;
}

}  // namespace orlivo
