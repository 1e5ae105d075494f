// One suggested equalizer: the fit of all 36 bands to a 1024-point measurement, against one full
// recomputation of the equalizer response (every band and both crossover filters of an output).
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/filters/response_state.h"
#include "app/measure/eq_fitter.h"
#include "app/store/factory_defaults.h"
#include "app/store/mode_model.h"
#include "bench/support/ratio_report.h"

namespace orlivo {
namespace {

constexpr int kChannel = 4;

// A car's response as a measurement program exports it, 48 points per octave from 15 Hz to
// 22 kHz: a room mode, a broad dip, a presence peak, a narrow cancellation, a bass roll-off.
std::vector<MeasuredPoint> carMeasurement() {
  std::vector<MeasuredPoint> points;
  auto bump = [](double f, double centreHz, double octaves, double db) {
    const double x = std::log2(f / centreHz) / octaves;
    return db * std::exp(-x * x);
  };
  for (double f = 15.0; f <= 22000.0; f *= std::exp2(1.0 / 48.0)) {
    const double level = 85.0 + 2.0 * std::log10(f / 1000.0) + bump(f, 120, 0.35, 8) +
                         bump(f, 450, 0.5, -6) + bump(f, 2500, 0.25, 5) + bump(f, 5000, 0.04, -14) -
                         20.0 / (1.0 + std::pow(f / 35.0, 4));
    points.push_back({f, level});
  }
  return points;
}

FitRequest carRequest() {
  FitRequest request;
  const GridCurve measured = GridCurve::resampled(carMeasurement());
  request.measurement = measured.shifted(measured.normalisingShiftDb());
  request.target = GridCurve::flat(0.0);
  for (int b = 0; b < kBandCount; ++b) {
    request.bands[static_cast<std::size_t>(b)] = {
        static_cast<double>(kFactoryBandFrequencies[static_cast<std::size_t>(b)]), 0.0,
        factoryBandQValue(b) / 10.0};
    request.freeBands.push_back(b);
  }
  return request;
}

void FullResponse(benchmark::State& state) {
  ResponseState response;
  ModeModel mode;
  for (int band = 0; band < kBandCount; ++band) {
    mode.eqBands[kChannel][band].gain = (band * 137) % 1200 - 600;
  }
  mode.crossOvers[kChannel] = {60, -18, 8000, -24};
  for (auto _ : state) {
    response.initFilters(mode, kChannel);
    benchmark::DoNotOptimize(response.freqGainPairs().data());
  }
}
BENCHMARK(FullResponse)->Unit(benchmark::kMicrosecond);

void FitAll36Bands(benchmark::State& state) {
  const FitRequest request = carRequest();
  for (auto _ : state) {
    FitResult result = fitEqualizer(request);
    benchmark::DoNotOptimize(result.bands.data());
    state.counters["bandsUsed"] = static_cast<double>(result.usedBands.size());
    state.counters["rmsBeforeDb"] = result.before.rmsDb;
    state.counters["rmsAfterDb"] = result.after.rmsDb;
  }
}
// Microseconds as the baseline: the ratio compares the figures as reported.
BENCHMARK(FitAll36Bands)->Unit(benchmark::kMicrosecond);

const bool kRegistered = [] {
  bench::compareAgainst("FitAll36Bands", "FullResponse");
  return true;
}();

}  // namespace
}  // namespace orlivo

ORLIVO_BENCHMARK_MAIN()
