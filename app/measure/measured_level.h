#pragma once

#include <span>

#include "app/measure/measurement_reader.h"

namespace orlivo {

// The level of `points` (rising frequency, at least one) at frequencyHz: linear in log frequency
// between the two points around it, the end values beyond them (a microphone's correction or a
// loudspeaker's level is not extrapolated).
double levelAtFrequency(std::span<const MeasuredPoint> points, double frequencyHz);

}  // namespace orlivo
