#pragma once

#include <cmath>

namespace orlivo {

// Scaling a decimal entry (4.1 dB x 100) in binary floating point lands a hair off the intended
// integer (409.99999999999994); snapping to millionths first keeps the decimal meaning before the
// rounding rule is applied. Inputs are levels, delays and frequencies, far below 1e9.
inline double snapToMillionths(double x) { return std::round(x * 1e6) / 1e6; }

// x rounded to the nearest integer, halves away from zero (12.5 -> 13, -12.5 -> -13).
inline int roundHalfAwayFromZero(double x) {
  return static_cast<int>(std::lround(snapToMillionths(x)));
}

// x with its fraction dropped (45.9 -> 45, -7.9 -> -7).
inline int truncateTowardZero(double x) {
  return static_cast<int>(std::trunc(snapToMillionths(x)));
}

}  // namespace orlivo
