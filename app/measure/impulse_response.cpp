/*
 * Recovers what lies between a played signal and its recording by dividing their spectra, then
 * transforms the quotient back into an impulse whose peak gives the delay. Both transforms share
 * one size, so their bins line up one to one.
 */
#include "app/measure/impulse_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>

#include "app/measure/real_fft.h"

namespace orlivo {

namespace {

// Relative to the signal's strongest bin: far below any bin within its range, far above rounding.
constexpr double kRegularisation = 1e-10;

}  // namespace

// Compares magnitudes, so an inverted peak counts too. The first of equal peaks wins, and an empty
// impulse gives 0.
std::size_t ImpulseResponse::latencySamples() const {
  const auto peak = std::max_element(impulse.begin(), impulse.end(),
                                     [](double a, double b) { return std::abs(a) < std::abs(b); });
  return peak == impulse.end() ? 0 : static_cast<std::size_t>(std::distance(impulse.begin(), peak));
}

ImpulseResponse deconvolve(std::span<const double> played, std::span<const double> recorded,
                           double sampleRate) {
  const std::size_t n = RealFft::sizeFor(std::max(played.size(), recorded.size()));
  const ComplexBins x = RealFft::forward(played, n);
  const ComplexBins y = RealFft::forward(recorded, n);
  double strongest = 0.0;
  for (const auto& bin : x) {
    strongest = std::max(strongest, std::norm(bin));
  }
  ImpulseResponse response;
  if (strongest == 0.0) {
    return response;  // nothing was played: nothing is known
  }
  const double floor = kRegularisation * strongest;
  ComplexBins h(x.size());
  response.spectrum.binHz = sampleRate / static_cast<double>(n);
  response.spectrum.highHz = sampleRate / 2.0;
  response.spectrum.power.resize(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    // Multiplying by the conjugate makes the divisor real. Where the signal is strong this is y /
    // x; where x is zero the floor keeps the divisor above zero and the result is 0.
    h[k] = y[k] * std::conj(x[k]) / (std::norm(x[k]) + floor);
    response.spectrum.power[k] = std::norm(h[k]);
  }
  response.impulse = RealFft::inverse(h, n);
  return response;
}

}  // namespace orlivo
