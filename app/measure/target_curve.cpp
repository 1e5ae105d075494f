/*
 * Evaluates a house curve in dB at one frequency and samples it at each grid point through that
 * same evaluation.
 */
#include "app/measure/target_curve.h"

#include <cmath>

namespace orlivo {

double houseCurveLevelDb(const HouseCurve& curve, double frequencyHz) {
  const double ratio = frequencyHz / curve.bassCornerHz;
  double level = curve.bassShelfDb / (1.0 + ratio * ratio);
  // The tilt starts from zero at the pivot, so the curve has no step there; at 10 kHz the defaults
  // add -3 dB.
  if (frequencyHz > HouseCurve::kTiltPivotHz) {
    level += curve.tiltDbPerDecade * std::log10(frequencyHz / HouseCurve::kTiltPivotHz);
  }
  return level;
}

GridCurve houseCurveOnGrid(const HouseCurve& curve) {
  GridCurve out;
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    out.setLevelDb(i, houseCurveLevelDb(curve, GridCurve::frequencyHz(i)));
  }
  return out;
}

}  // namespace orlivo
