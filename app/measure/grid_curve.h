#pragma once

#include <span>
#include <vector>

#include "app/measure/measurement_reader.h"

namespace orlivo {

// Fractional-octave smoothing of a response: none, 1/3, 1/6 or 1/12 octave.
enum class Smoothing { kNone = 0, kThird = 3, kSixth = 6, kTwelfth = 12 };

// A level in dB at each of the 1024 points of the response grid (20 Hz .. 20 kHz), or absent
// where nothing is known (outside a measurement's range: never extrapolated).
class GridCurve {
 public:
  static constexpr int kPointCount = 1024;
  // Where the mean level of a curve is taken when it is normalised (Hz).
  static constexpr double kNormalisedFromHz = 200.0;
  static constexpr double kNormalisedToHz = 2000.0;

  // Every point absent.
  GridCurve();
  // Every point at levelDb.
  static GridCurve flat(double levelDb);
  // The points (rising frequency) at every grid frequency within their range, interpolated
  // linearly in log frequency; absent outside it.
  static GridCurve resampled(std::span<const MeasuredPoint> points);

  bool present(int i) const;
  // The level at point i (not a number where absent).
  double levelDb(int i) const { return _levels[static_cast<std::size_t>(i)]; }
  void setLevelDb(int i, double levelDb) { _levels[static_cast<std::size_t>(i)] = levelDb; }
  std::span<const double> levels() const { return _levels; }
  // True when no point is present.
  bool empty() const;
  // The frequency of point i in Hz.
  static double frequencyHz(int i);
  // The point nearest frequencyHz (above 0) in log frequency, 0..1023.
  static int nearestPoint(double frequencyHz);

  // Mean level over the present points between loHz and hiHz; not a number when there is none.
  double meanDb(double loHz, double hiHz) const;
  // The shift that brings the mean over 200 Hz .. 2 kHz to 0 dB (over the whole curve when it has
  // no point there; 0 for an empty curve).
  double normalisingShiftDb() const;
  // Every present level plus shiftDb.
  GridCurve shifted(double shiftDb) const;
  // Every present level plus levelsDb[i] (1024 values).
  GridCurve plus(std::span<const double> levelsDb) const;
  // Each present point becomes the mean of the present points within +-1/(2N) octave.
  GridCurve smoothed(Smoothing smoothing) const;

  bool operator==(const GridCurve& other) const;

 private:
  std::vector<double> _levels;
};

// The grid points of half a 1/N-octave window (0 for no smoothing).
int smoothingHalfWidth(Smoothing smoothing);

}  // namespace orlivo
