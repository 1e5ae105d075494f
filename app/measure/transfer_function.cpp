/*
 * Estimates a power response by cutting both signals into the same windowed segments, transforming
 * each pair and summing cross and input spectra per bin. The bins are divided only after the last
 * segment, which is what lets uncorrelated noise cancel.
 */
#include "app/measure/transfer_function.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "app/measure/real_fft.h"

namespace orlivo {

namespace {

std::size_t segmentSize(double sampleRate, std::size_t available) {
  std::size_t n = RealFft::sizeFor(static_cast<std::size_t>(sampleRate / 3.0));
  // Halving keeps the size a power of two: with 10000 samples available, 16384 becomes 8192.
  while (n > available && n > 2) {
    n /= 2;
  }
  return n;
}

std::vector<double> hannWindow(std::size_t n) {
  std::vector<double> window(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Dividing by n rather than n - 1 makes windows overlapping by half add up to exactly one.
    window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                     static_cast<double>(n));
  }
  return window;
}

ComplexBins windowedSpectrum(std::span<const double> samples, const std::vector<double>& window) {
  std::vector<double> segment(window.size());
  for (std::size_t i = 0; i < window.size(); ++i) {
    segment[i] = samples[i] * window[i];
  }
  return RealFft::forward(segment, window.size());
}

}  // namespace

PowerSpectrum transferFunctionH1(std::span<const double> played, std::span<const double> recorded,
                                 double sampleRate, double lowestHz) {
  const std::size_t available = std::min(played.size(), recorded.size());
  PowerSpectrum spectrum;
  if (available < 2) {
    return spectrum;
  }
  const std::size_t n = segmentSize(sampleRate, available);
  const std::vector<double> window = hannWindow(n);
  ComplexBins cross(n / 2 + 1);
  std::vector<double> input(n / 2 + 1, 0.0);
  // Samples at the end that do not fill a whole segment are left out.
  for (std::size_t start = 0; start + n <= available; start += n / 2) {
    const ComplexBins x = windowedSpectrum(played.subspan(start, n), window);
    const ComplexBins y = windowedSpectrum(recorded.subspan(start, n), window);
    for (std::size_t k = 0; k < x.size(); ++k) {
      cross[k] += std::conj(x[k]) * y[k];
      input[k] += std::norm(x[k]);
    }
  }
  spectrum.binHz = sampleRate / static_cast<double>(n);
  spectrum.lowHz = 2.0 * lowestHz;
  spectrum.highHz = 0.47 * sampleRate;
  spectrum.power.resize(cross.size());
  for (std::size_t k = 0; k < cross.size(); ++k) {
    // The segment count cancels in the ratio, so the sums need no averaging. A recording at twice
    // the played amplitude gives power 4, about 6 dB; a bin without input gets 0.
    spectrum.power[k] = input[k] > 0.0 ? std::norm(cross[k]) / (input[k] * input[k]) : 0.0;
  }
  return spectrum;
}

}  // namespace orlivo
