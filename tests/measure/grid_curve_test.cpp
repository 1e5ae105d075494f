/*
 * Pins down how level curves behave on a fixed logarithmic frequency grid. Sparse measured points
 * are resampled onto the grid, and the resulting curve is shifted, averaged or smoothed into new
 * curves. Grid points outside the measured range are absent rather than zero, and smoothing must
 * keep them so. The last test checks a target curve's formula directly and on the same grid.
 */
#include "app/measure/grid_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/measure/target_curve.h"

namespace orlivo {
namespace {

TEST(GridCurve, InterpolatesInLogFrequencyAndLeavesTheUnmeasuredAbsent) {
  // 100 Hz at 0 dB and 10 kHz at 20 dB: 1 kHz, half way in log frequency, is at 10 dB.
  const std::vector<MeasuredPoint> points = {{100.0, 0.0}, {10000.0, 20.0}};
  const GridCurve curve = GridCurve::resampled(points);
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    const double f = GridCurve::frequencyHz(i);
    if (f < 100.0 || f > 10000.0) {
      EXPECT_FALSE(curve.present(i)) << f;
    } else {
      ASSERT_TRUE(curve.present(i)) << f;
      // 20 dB over the two decades above 100 Hz is 10 dB per decade.
      EXPECT_NEAR(curve.levelDb(i), 10.0 * std::log10(f / 100.0), 1e-9) << f;
    }
  }
}

TEST(GridCurve, FindsThePointNearestAFrequency) {
  EXPECT_EQ(GridCurve::nearestPoint(20.0), 0);
  EXPECT_EQ(GridCurve::nearestPoint(5.0), 0);
  EXPECT_EQ(GridCurve::nearestPoint(20000.0), GridCurve::kPointCount - 1);
  EXPECT_EQ(GridCurve::nearestPoint(96000.0), GridCurve::kPointCount - 1);
  for (double f : {31.5, 499.0, 1000.0, 1000.5, 12345.0}) {
    const int i = GridCurve::nearestPoint(f);
    // The listed frequencies lie well inside the grid, so both neighbours exist. Distance is a
    // ratio, not a difference in Hz.
    for (int j : {i - 1, i + 1}) {
      EXPECT_LE(std::abs(std::log(GridCurve::frequencyHz(i) / f)),
                std::abs(std::log(GridCurve::frequencyHz(j) / f)))
          << f;
    }
  }
}

TEST(GridCurve, AMeasurementFromExactly20HzTo20KHzCoversTheWholeGrid) {
  const std::vector<MeasuredPoint> points = {{20.0, 1.0}, {20000.0, 1.0}};
  const GridCurve curve = GridCurve::resampled(points);
  EXPECT_TRUE(curve.present(0));
  EXPECT_TRUE(curve.present(GridCurve::kPointCount - 1));
}

TEST(GridCurve, NormalisationPutsTheMeanOf200HzTo2KHzAtZero) {
  const std::vector<MeasuredPoint> points = {
      {20.0, 90.0}, {150.0, 90.0}, {190.0, 84.0}, {20000.0, 84.0}};
  const GridCurve curve = GridCurve::resampled(points);
  // The data is flat at 84 dB from 190 Hz up, so any other result means the 90 dB bass leaked into
  // the mean.
  EXPECT_NEAR(curve.normalisingShiftDb(), -84.0, 1e-9);
  const GridCurve normalised = curve.shifted(curve.normalisingShiftDb());
  EXPECT_NEAR(normalised.meanDb(200.0, 2000.0), 0.0, 0.05);
  // A tweeter measured from 3 kHz up has no point there: its whole mean is used.
  const std::vector<MeasuredPoint> tweeter = {{3000.0, 70.0}, {20000.0, 74.0}};
  EXPECT_NEAR(GridCurve::resampled(tweeter).normalisingShiftDb(), -72.0, 0.1);
  // With no point at all there is no mean to take, and the shift must be 0 rather than NaN.
  EXPECT_EQ(GridCurve().normalisingShiftDb(), 0.0);
}

TEST(GridCurve, SmoothingAveragesOverTheFractionOfAnOctave) {
  EXPECT_EQ(smoothingHalfWidth(Smoothing::kNone), 0);
  EXPECT_EQ(smoothingHalfWidth(Smoothing::kThird), 17);  // 1/6 octave each side
  EXPECT_EQ(smoothingHalfWidth(Smoothing::kSixth), 9);
  EXPECT_EQ(smoothingHalfWidth(Smoothing::kTwelfth), 4);
  // One 12 dB spike is spread over the 19 points of a 1/6-octave window.
  GridCurve spike = GridCurve::flat(0.0);
  spike.setLevelDb(500, 19.0);
  // Nine points each side plus the centre make 19, so the 19 dB set above leaves 1 dB at each.
  // Point 510 is ten away, out of reach.
  const GridCurve smoothed = spike.smoothed(Smoothing::kSixth);
  EXPECT_DOUBLE_EQ(smoothed.levelDb(500), 1.0);
  EXPECT_DOUBLE_EQ(smoothed.levelDb(509), 1.0);
  EXPECT_DOUBLE_EQ(smoothed.levelDb(510), 0.0);
  // Absent points stay absent and count for nothing.
  GridCurve partial;
  partial.setLevelDb(10, 3.0);
  partial.setLevelDb(11, 5.0);
  const GridCurve partialSmoothed = partial.smoothed(Smoothing::kThird);
  // Only present points enter the divisor: (3 + 5) / 2 = 4. Point 12 has both within its window
  // yet must not be filled in.
  EXPECT_DOUBLE_EQ(partialSmoothed.levelDb(10), 4.0);
  EXPECT_FALSE(partialSmoothed.present(12));
}

TEST(HouseCurve, ShelfAndTiltAtTheirCorners) {
  const HouseCurve house{.bassShelfDb = 8.0, .bassCornerHz = 80.0, .tiltDbPerDecade = -3.0};
  EXPECT_NEAR(houseCurveLevelDb(house, 80.0), 4.0, 1e-12);  // half the shelf at its corner
  EXPECT_NEAR(houseCurveLevelDb(house, 20.0), 8.0 / (1.0 + 1.0 / 16.0), 1e-12);
  // The tilt counts decades above 1 kHz, so 10 kHz loses 3 dB while the two bass checks above see
  // none of it.
  EXPECT_NEAR(houseCurveLevelDb(house, 10000.0), 8.0 / (1.0 + 125.0 * 125.0) - 3.0, 1e-12);
  const GridCurve onGrid = houseCurveOnGrid(HouseCurve{});
  EXPECT_NEAR(onGrid.levelDb(0), 6.0 / (1.0 + 0.04), 1e-9);
  EXPECT_NEAR(onGrid.levelDb(GridCurve::nearestPoint(20000.0)), -3.0 * std::log10(20.0), 1e-3);
}

}  // namespace
}  // namespace orlivo
