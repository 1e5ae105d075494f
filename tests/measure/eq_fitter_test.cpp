/*
 * Checks the automatic equalizer on measurements built from known peaks and dips, so it is clear
 * beforehand what a good fit has to undo. Each test builds a curve, wraps it in a request with a
 * flat target and 36 neutral bands, runs fitEqualizer and examines the suggested bands or the
 * error before and after. Besides the quality of the fit, the tests hold it to its limits: allowed
 * ranges and steps, a cap on the summed boost, untouched kept bands and repeatable results.
 */
#include "app/measure/eq_fitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace orlivo {
namespace {

// A measurement made of known peaks and dips (the chart's own band shapes) on a smooth tilt,
// normalised as the equalizer page normalises a loaded one.
GridCurve synthetic(const std::vector<PeakBand>& features, double tiltDbPerDecade) {
  const std::vector<double> levels = bandsLevelDb(features);
  GridCurve curve;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    // The tilt turns around 1000 Hz, where the logarithm is 0: at 2 dB per decade it adds -2 dB at
    // 100 Hz and +2 dB at 10 kHz.
    const double tilt = tiltDbPerDecade * std::log10(GridCurve::frequencyHz(i) / 1000.0);
    curve.setLevelDb(i, levels[static_cast<std::size_t>(i)] + tilt);
  }
  // The shift is worked out from the finished curve, so it has to come after all points are set.
  return curve.shifted(curve.normalisingShiftDb());
}

// Each entry is frequency in Hz, gain in dB and q.
const std::vector<PeakBand> kRoomFeatures = {{55.0, -5.0, 2.0},  {120.0, 8.0, 2.0},
                                             {450.0, -6.0, 1.5}, {2500.0, 5.0, 3.0},
                                             {8000.0, 4.0, 1.0}, {14000.0, -4.0, 2.0}};
constexpr double kRoomTilt = 2.0;
// Lies between the features at 2500 and 8000 Hz.
constexpr double kNarrowDipHz = 5000.0;

// 36 flat bands spread over the range, all free to use.
FitRequest requestFor(GridCurve measurement) {
  FitRequest request;
  request.measurement = std::move(measurement);
  request.target = GridCurve::flat(0.0);
  for (int b = 0; b < kBandCount; ++b) {
    // Spaces the centres evenly on a logarithmic scale: b = 0 gives 20 Hz, b = 35 gives 20000 Hz,
    // and neighbours differ by a factor of about 1.22. Rounding keeps them on whole hertz, as b =
    // 1 shows: 24.36 becomes 24.
    request.bands[static_cast<std::size_t>(b)] = {std::round(20.0 * std::pow(1000.0, b / 35.0)),
                                                  0.0, 1.0};
    request.freeBands.push_back(b);
  }
  return request;
}

double bandsLevelAt(const FitResult& result, double frequencyHz) {
  // Sums the response of all bands in the result, used or not, and reads it at the grid point
  // nearest to the frequency.
  const std::vector<double> levels = bandsLevelDb(result.bands);
  int best = 0;
  for (int i = 1; i < GridCurve::kPointCount; ++i) {
    if (std::abs(GridCurve::frequencyHz(i) - frequencyHz) <
        std::abs(GridCurve::frequencyHz(best) - frequencyHz)) {
      best = i;
    }
  }
  return levels[static_cast<std::size_t>(best)];
}

TEST(EqFitter, CutsTheSmoothedErrorToAQuarterWithAll36Bands) {
  const FitRequest request = requestFor(synthetic(kRoomFeatures, kRoomTilt));
  const FitResult result = fitEqualizer(request);
  std::cout << "smoothed RMS error 20 Hz-20 kHz: before " << result.before.rmsDb << " dB, after "
            << result.after.rmsDb << " dB; max before " << result.before.maxDb << " dB, after "
            << result.after.maxDb << " dB; bands used " << result.usedBands.size() << "\n";
  EXPECT_EQ(result.before.points, GridCurve::kPointCount);
  // Makes sure there is a real error to correct; otherwise the ratio below would say little.
  EXPECT_GT(result.before.rmsDb, 2.0);
  EXPECT_LE(result.after.rmsDb, result.before.rmsDb / 4.0);
  EXPECT_LT(result.after.maxDb, result.before.maxDb);
  EXPECT_FALSE(result.usedBands.empty());
}

TEST(EqFitter, EveryBandKeepsTheLimitsAndStepsAndBoostsNeverStackBeyondTheCap) {
  // A steep bass roll-off asks for far more boost than the cap allows.
  std::vector<PeakBand> features = kRoomFeatures;
  // A 24 dB dip centred on 20 Hz stands in for the roll-off.
  features.push_back({20.0, -24.0, 0.7});
  FitRequest request = requestFor(synthetic(features, kRoomTilt));
  request.limits.maxBoostDb = 3.0;
  const FitResult result = fitEqualizer(request);
  for (const PeakBand& band : result.bands) {
    EXPECT_GE(band.frequencyHz, 20.0);
    EXPECT_LE(band.frequencyHz, 20000.0);
    EXPECT_EQ(band.frequencyHz, std::round(band.frequencyHz));
    EXPECT_GE(band.gainDb, -30.0);
    EXPECT_LE(band.gainDb, 3.0);
    // A gain on the 0.25 dB grid divides to a whole number, such as 1.75 / 0.25 = 7. The tolerance
    // only absorbs rounding, and the q check works the same way with steps of 0.1.
    EXPECT_NEAR(band.gainDb / 0.25, std::round(band.gainDb / 0.25), 1e-9);
    EXPECT_GE(band.q, 0.1);
    EXPECT_LE(band.q, 10.0);
    EXPECT_NEAR(band.q / 0.1, std::round(band.q / 0.1), 1e-9);
  }
  // Single bands within the cap are not enough: two overlapping boosts of 2 dB could reach almost
  // 4 dB together. So the sum is checked at each grid point, with 0.05 dB of slack.
  const std::vector<double> eq = bandsLevelDb(result.bands);
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    EXPECT_LE(eq[static_cast<std::size_t>(i)], 3.0 + 0.05) << GridCurve::frequencyHz(i);
  }
}

TEST(EqFitter, LeavesANarrowDeepDipAlone) {
  std::vector<PeakBand> features = kRoomFeatures;
  features.push_back({kNarrowDipHz, -18.0, 12.0});
  const FitResult result = fitEqualizer(requestFor(synthetic(features, kRoomTilt)));
  // Nowhere within 1/12 octave of its centre does the suggestion lift the dip.
  for (double octaves = -1.0 / 12.0; octaves <= 1.0 / 12.0; octaves += 1.0 / 96.0) {
    const double frequencyHz = kNarrowDipHz * std::exp2(octaves);
    EXPECT_LE(bandsLevelAt(result, frequencyHz), 0.25) << frequencyHz;
  }
  // The broad features around it are still corrected.
  EXPECT_LE(result.after.rmsDb, result.before.rmsDb / 2.0);
}

TEST(EqFitter, KeptBandsAreUntouchedAndOnlyFreeBandsAreUsed) {
  FitRequest request = requestFor(synthetic(kRoomFeatures, kRoomTilt));
  const std::vector<int> kept = {3, 10, 20, 33};
  for (int b : kept) {
    // The kept bands have a real gain, so they still shape the sum, and the remaining 32 have to
    // correct the room around them.
    request.bands[static_cast<std::size_t>(b)].gainDb = -2.5;
    request.bands[static_cast<std::size_t>(b)].q = 4.0;
    // Taking the index out of freeBands is what marks a band as kept; its settings stay in the
    // request.
    std::erase(request.freeBands, b);
  }
  const FitResult result = fitEqualizer(request);
  for (int b : kept) {
    EXPECT_EQ(result.bands[static_cast<std::size_t>(b)],
              request.bands[static_cast<std::size_t>(b)]);
    EXPECT_EQ(std::count(result.usedBands.begin(), result.usedBands.end(), b), 0);
  }
  EXPECT_LE(result.after.rmsDb, result.before.rmsDb / 2.0);
}

TEST(EqFitter, GivesTheSameBandsEveryTime) {
  const FitRequest request = requestFor(synthetic(kRoomFeatures, kRoomTilt));
  const FitResult first = fitEqualizer(request);
  const FitResult second = fitEqualizer(request);
  // Exact comparison without a tolerance, so even a rounding difference between two runs fails.
  EXPECT_EQ(first.bands, second.bands);
  EXPECT_EQ(first.usedBands, second.usedBands);
  EXPECT_EQ(first.after.rmsDb, second.after.rmsDb);
}

TEST(EqFitter, NothingToFitOutsideTheMeasuredRange) {
  FitRequest request =
      requestFor(GridCurve::resampled(std::vector<MeasuredPoint>{{200.0, 3.0}, {2000.0, -3.0}}));
  // The measurement covers 200 to 2000 Hz and the fit starts at 5000 Hz, so the two ranges share
  // no point. The fit must then finish normally, with zero points counted and no band used.
  request.lowHz = 5000.0;
  const FitResult result = fitEqualizer(request);
  EXPECT_EQ(result.before.points, 0);
  EXPECT_TRUE(result.usedBands.empty());
}

}  // namespace
}  // namespace orlivo
