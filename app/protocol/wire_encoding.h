#pragma once

#include <cstdint>

#include "app/store/packed_fields.h"

namespace orlivo {

// Levels travel to and from the processor in 0.25 dB steps; the store keeps 1/100 dB.
// Rounded to the nearest step, halves away from zero (import slices).
inline int hundredthsToQuarterStepsRounded(int hundredths) {
  int magnitude = hundredths < 0 ? -hundredths : hundredths;
  int steps = (magnitude * 2 + 25) / 50;
  return hundredths < 0 ? -steps : steps;
}

}  // namespace orlivo
