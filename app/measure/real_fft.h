#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace orlivo {

using ComplexBins = std::vector<std::complex<double>>;

// Fast Fourier transforms of real signals (Eigen's FFT module). A spectrum of size n holds the
// n / 2 + 1 bins from 0 Hz to half the sample rate; bin k lies at k * sampleRate / n.
class RealFft {
 public:
  // The smallest power of two that holds `samples` (at least 2).
  static std::size_t sizeFor(std::size_t samples);

  // The spectrum of `samples` zero-padded (or cut) to size n (even).
  static ComplexBins forward(std::span<const double> samples, std::size_t n);
  // The n samples whose spectrum is `bins` (n / 2 + 1 of them).
  static std::vector<double> inverse(const ComplexBins& bins, std::size_t n);
};

}  // namespace orlivo
