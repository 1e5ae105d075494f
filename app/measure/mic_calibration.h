#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/measure/grid_curve.h"
#include "app/measure/measurement_reader.h"
#include "app/platform/error.h"

namespace orlivo {

// A measurement microphone's calibration: what the microphone adds to the true level at each
// frequency (dB), and the "Sens Factor" that its maker measured at 1 kHz, which it adds to every
// level (dB, 0 when the file has none).
struct MicCalibration {
  std::vector<MeasuredPoint> points;
  double sensFactorDb = 0.0;
};

struct CalibrationRead {
  MicCalibration calibration;
  std::optional<Error> error;

  bool ok() const { return !error.has_value(); }
};

// Reads a calibration file in the common text form: rows of frequency (Hz), level (dB) and an
// optional phase (degrees; read, not used: the results are magnitudes), as the measurement reader
// reads them, and before them an optional line holding "Sens Factor =-.74dB" (in quotes or not,
// with or without more fields such as a serial number). Errors name the line as the measurement
// reader does.
CalibrationRead readMicCalibration(std::string_view text);

// The measured curve with the microphone taken out: each present level minus the calibration at
// that frequency (interpolated in log frequency; beyond the file's range, its end values) and
// minus the Sens Factor.
GridCurve calibrated(const GridCurve& measured, const MicCalibration& calibration);

}  // namespace orlivo
