/*
 * Covers two steps applied to curves on the grid: subtracting a microphone's calibration and
 * averaging several positions into one curve. Calibration text is read first, giving correction
 * points and an optional sensitivity factor, and is then applied to a measured curve. In both
 * steps a point absent from the input must be absent from the result. A calibration that cannot be
 * read yields an error with its line and no points.
 */
#include "app/measure/mic_calibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/measure/position_average.h"
#include "app/platform/error_texts.h"

namespace orlivo {
namespace {

TEST(MicCalibration, IsTakenOutOfTheMeasurementExactly) {
  // +2 dB at 20 Hz falling to -4 dB at 20 kHz, straight in log frequency; the microphone reads
  // 0.74 dB low everywhere.
  const CalibrationRead read = readMicCalibration(
      "\"Sens Factor =-.74dB, AGain =0dB, SERNO: 7001234\"\r\n20 2.0 0\r\n20000 -4.0 -12.5\r\n");
  ASSERT_TRUE(read.ok()) << errorText(*read.error, Language::kEnglish);
  EXPECT_DOUBLE_EQ(read.calibration.sensFactorDb, -0.74);
  const GridCurve measured = GridCurve::flat(80.0);
  const GridCurve result = calibrated(measured, read.calibration);
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    // The correction falls 6 dB over three decades. At 200 Hz it is 2 - 6 / 3 = 0, so the result
    // there is 80.74 dB.
    const double correction = 2.0 - 6.0 * std::log10(GridCurve::frequencyHz(i) / 20.0) / 3.0;
    EXPECT_NEAR(result.levelDb(i), 80.0 - correction + 0.74, 1e-9) << i;
  }
}

TEST(MicCalibration, HoldsItsEndValuesAndLeavesAbsentPointsAbsent) {
  const CalibrationRead read = readMicCalibration("100\t1.5\n1000\t-0.5\n");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.calibration.sensFactorDb, 0.0);
  GridCurve measured = GridCurve::flat(0.0);
  // Setting NaN is how a point is made absent.
  measured.setLevelDb(500, std::nan(""));
  const GridCurve result = calibrated(measured, read.calibration);
  // Below 100 Hz the first correction of 1.5 dB holds, and above 1 kHz the last of -0.5 dB;
  // subtracting them flips the signs.
  EXPECT_DOUBLE_EQ(result.levelDb(0), -1.5);
  EXPECT_DOUBLE_EQ(result.levelDb(GridCurve::kPointCount - 1), 0.5);
  EXPECT_FALSE(result.present(500));
}

TEST(MicCalibration, RefusesABadFileNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"\"Sens Factor =loud\"\n20 0\n20000 0\n",
       "line 1: \"\"Sens Factor =loud\"\" is not a number"},
      {"\n\nSens Factor = -1.0 dB\n20 0\n20000 x\n", "line 5: \"x\" is not a number"},
      {"Sens Factor = -1.0\n", "no data rows"},
  };
  for (const Case& c : cases) {
    const CalibrationRead read = readMicCalibration(c.text);
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(errorText(*read.error, Language::kEnglish), c.message) << c.text;
    EXPECT_TRUE(read.calibration.points.empty());
  }
}

TEST(PositionAverage, AveragesPowerWherePositionsAgreeOnWhatWasMeasured) {
  GridCurve near = GridCurve::flat(0.0);
  GridCurve far = GridCurve::flat(10.0);
  far.setLevelDb(3, std::nan(""));
  const GridCurve positions[] = {near, far};
  const GridCurve average = powerAverage(positions);
  // 10 log10((1 + 10) / 2): the louder position weighs more than in a mean of levels (5 dB).
  EXPECT_NEAR(average.levelDb(0), 10.0 * std::log10(5.5), 1e-12);
  // One position without the point is enough to drop it from the average.
  EXPECT_FALSE(average.present(3));
  // A deep dip at one position lowers the average by at most 3 dB.
  near.setLevelDb(7, -60.0);
  const GridCurve withDip[] = {near, GridCurve::flat(0.0)};
  EXPECT_NEAR(powerAverage(withDip).levelDb(7), -3.0103, 1e-3);
  const GridCurve one[] = {far};
  // Compared exactly, and point 3 is absent in both, so equality has to treat two absent points as
  // equal.
  EXPECT_EQ(powerAverage(one), far);
  EXPECT_TRUE(powerAverage({}).empty());
}

}  // namespace
}  // namespace orlivo
