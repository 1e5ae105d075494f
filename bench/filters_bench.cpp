// The equalizer curve kept current from cached slot levels, against the straightforward way:
// re-evaluate all 38 slot responses with freqz, multiply them and take the level. Each ratio is
// how many cached updates fit in the time of one straightforward recomputation.
#include <benchmark/benchmark.h>

#include "app/filters/filters.h"
#include "app/filters/response_state.h"
#include "app/platform/app_context.h"
#include "app/store/mode_model.h"
#include "app/store/numbering.h"
#include "bench/support/ratio_report.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

using filters::ComplexVector;

constexpr int kChannel = 4;

ModeModel tunedMode() {
  ModeModel mode;
  for (int band = 0; band < kBandCount; ++band) {
    // Gains are hundredths of a dB, spread from -600 to below 600: band 0 gets -600, band 8 gets
    // 496, and band 9 wraps round to -567.
    mode.eqBands[kChannel][band].gain = (band * 137) % 1200 - 600;
  }
  mode.crossOvers[kChannel] = {60, -18, 8000, -24};
  return mode;
}

// The whole curve recomputed from the mode: freqz for every slot, product, level.
std::vector<double> straightforwardCurve(const ModeModel& mode, const ComplexVector& w) {
  std::vector<ComplexVector> slots;
  for (const EqualizerModel& b : mode.eqBands[kChannel]) {
    // Stored Q is in tenths and stored gain in hundredths of a dB. The added 1e-6 keeps a stored
    // zero from reaching the filter design as exactly zero.
    filters::TransferFunction tf =
        filters::peekFilter(b.frequency, b.qValue / 10.0 + 1e-6, b.gain / 100.0 + 1e-6);
    slots.push_back(filters::freqz(tf.b, tf.a, w));
  }
  const CrossOverModel& x = mode.crossOvers[kChannel];
  filters::TransferFunction high =
      filters::highpassFilter(filterOrderOfSlope(x.highSlope), x.highFrequency);
  filters::TransferFunction low =
      filters::lowpassFilter(filterOrderOfSlope(x.lowSlope), x.lowFrequency);
  slots.push_back(filters::freqz(high.b, high.a, w));
  slots.push_back(filters::freqz(low.b, low.a, w));
  // The slots are multiplied as complex responses, so phase counts, and the level is taken once
  // from the product.
  return filters::db(filters::complexArrayProd(slots));
}

void Straightforward(benchmark::State& state) {
  AppContext context;
  ModeModel mode = tunedMode();
  // Fetched before the loop, so the timing covers the curve alone and uses the same frequency
  // points as the cached path.
  const ComplexVector& w = the<ResponseState>().W();
  int step = 0;
  for (auto _ : state) {
    // Alternates 300 and 0, the same 3 dB and 0 dB steps that BandEdit makes on this band.
    mode.eqBands[kChannel][12].gain = (++step % 2) * 300;
    benchmark::DoNotOptimize(straightforwardCurve(mode, w));
  }
}
BENCHMARK(Straightforward);

void BandEdit(benchmark::State& state) {
  AppContext context;
  ResponseState& response = the<ResponseState>();
  // Loads every slot outside the timed loop, which then measures single edits only.
  response.initFilters(tunedMode(), kChannel);
  int step = 0;
  for (auto _ : state) {
    // Takes dB and plain Q, not the stored integers. The gain differs from the previous one on
    // every pass, so no iteration repeats an unchanged edit.
    response.changePeekFilter(12, 315, (++step % 2) * 3.0, 7.0);
    benchmark::DoNotOptimize(response.freqGainPairs().data());
  }
}
BENCHMARK(BandEdit);

void PassFilterEdit(benchmark::State& state) {
  AppContext context;
  ResponseState& response = the<ResponseState>();
  response.initFilters(tunedMode(), kChannel);
  int step = 0;
  for (auto _ : state) {
    // The first pass moves the corner from the loaded 8000 to 8100, the next moves it back.
    response.changePassFilter("low", 4, 8000 + (++step % 2) * 100);
    benchmark::DoNotOptimize(response.freqGainPairs().data());
  }
}
BENCHMARK(PassFilterEdit);

void InitFilters(benchmark::State& state) {
  AppContext context;
  ResponseState& response = the<ResponseState>();
  const ModeModel mode = tunedMode();
  for (auto _ : state) {
    response.initFilters(mode, kChannel);
    benchmark::DoNotOptimize(response.freqGainPairs().data());
  }
}
BENCHMARK(InitFilters);

// Runs during static initialisation, before main. The slow benchmark is named first so the ratio
// reads as a speed-up, and the names must match the registered functions.
const bool kRegistered = [] {
  bench::compareAgainst("Straightforward", "BandEdit");
  bench::compareAgainst("Straightforward", "PassFilterEdit");
  bench::compareAgainst("Straightforward", "InitFilters");
  return true;
}();

}  // namespace
}  // namespace orlivo

ORLIVO_BENCHMARK_MAIN()
