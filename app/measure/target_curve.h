#pragma once

#include "app/measure/grid_curve.h"

namespace orlivo {

// A house curve: a bass shelf and a treble tilt on a flat line. The shelf rises by bassShelfDb
// towards the lowest frequencies and is half way there at bassCornerHz (its level is
// G / (1 + (f / fc)^2)); above kTiltPivotHz the line falls (or rises) by tiltDbPerDecade per
// decade. The defaults are a common in-car starting point: +6 dB below about 100 Hz and
// -3 dB per decade (about -1 dB per octave) above 1 kHz.
struct HouseCurve {
  static constexpr double kTiltPivotHz = 1000.0;

  double bassShelfDb = 6.0;
  double bassCornerHz = 100.0;
  double tiltDbPerDecade = -3.0;

  bool operator==(const HouseCurve&) const = default;
};

// The house curve's level at frequencyHz (dB).
double houseCurveLevelDb(const HouseCurve& curve, double frequencyHz);
// The house curve at every grid point.
GridCurve houseCurveOnGrid(const HouseCurve& curve);

}  // namespace orlivo
