#pragma once

#include <span>
#include <vector>

#include "app/filters/filters.h"

namespace orlivo::filters {

// The 1024 logarithmically spaced points at which the equalizer response is evaluated and
// drawn (20 Hz .. 20 kHz), with the cosines and sines a biquad needs at each of them, so a
// band's level costs no exponential per point.
class ResponseGrid {
 public:
  static constexpr int kPointCount = 1024;

  ResponseGrid();

  // The grid shared by every response of the process; it never changes.
  static const ResponseGrid& standard();

  // Angular frequencies in rad/sample (zero imaginary parts), 2*pi*20/176400 .. 2*pi*20000/176400.
  const ComplexVector& angular() const { return _w; }
  // The same points in Hz, 20 .. 20000.
  const std::vector<double>& frequenciesHz() const { return _hz; }
  std::span<const double> cos1() const { return _cos1; }
  std::span<const double> sin1() const { return _sin1; }
  std::span<const double> cos2() const { return _cos2; }
  std::span<const double> sin2() const { return _sin2; }

  // Level in dB of the biquad `tf` (three coefficients each) at every point into `out`, using
  // `power` (kPointCount values) as scratch.
  void biquadLevelDb(const TransferFunction& tf, std::span<double> power,
                     std::span<double> out) const;

 private:
  ComplexVector _w;
  std::vector<double> _hz;
  std::vector<double> _cos1, _sin1, _cos2, _sin2;
};

}  // namespace orlivo::filters
