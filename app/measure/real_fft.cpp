/*
 * Wraps Eigen's FFT so that real signals travel as half spectra; callers pass the same even n to
 * forward and inverse.
 */
#include "app/measure/real_fft.h"

#include <algorithm>
#include <cassert>
#include <unsupported/Eigen/FFT>

namespace orlivo {

std::size_t RealFft::sizeFor(std::size_t samples) {
  // Doubling from 2 keeps n even, as forward requires: 1000 samples give 1024.
  std::size_t n = 2;
  while (n < samples) {
    n *= 2;
  }
  return n;
}

ComplexBins RealFft::forward(std::span<const double> samples, std::size_t n) {
  assert(n % 2 == 0);
  std::vector<double> padded(n, 0.0);
  std::copy_n(samples.begin(), std::min(n, samples.size()), padded.begin());
  Eigen::FFT<double> fft;
  fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
  ComplexBins bins;
  fft.fwd(bins, padded);
  bins.resize(n / 2 + 1);
  return bins;
}

std::vector<double> RealFft::inverse(const ComplexBins& bins, std::size_t n) {
  assert(bins.size() == n / 2 + 1);
  Eigen::FFT<double> fft;
  fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
  std::vector<double> samples;
  // Eigen divides by n here by default, so inverse undoes forward without further scaling.
  fft.inv(samples, bins, static_cast<Eigen::Index>(n));
  return samples;
}

}  // namespace orlivo
