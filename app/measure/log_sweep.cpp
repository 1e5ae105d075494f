/*
 * Generates the sweep as a sine whose phase is worked out in closed form for each sample, so no
 * rounding error builds up along it.
 */
#include "app/measure/log_sweep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orlivo {

// At 44100 Hz the sweep ends at 20727 Hz; at 48000 Hz, 47 % would be 22560, so the 22 kHz limit
// applies.
LogSweep LogSweep::covering(double seconds, double sampleRate) {
  return {.startHz = 10.0,
          .endHz = std::min(22000.0, 0.47 * sampleRate),
          .seconds = seconds,
          .sampleRate = sampleRate};
}

double LogSweep::frequencyAt(double t) const {
  return startHz * std::exp(t / seconds * std::log(endHz / startHz));
}

std::vector<double> LogSweep::samples() const {
  const auto count = static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)));
  std::vector<double> out(count);
  const double rate = std::log(endHz / startHz);
  // The integral of 2 pi times the rising frequency, which gives a phase of 0 at t = 0.
  const double phaseScale = 2.0 * std::numbers::pi * startHz * seconds / rate;
  const double fadeIn = kFadeInSeconds * sampleRate;
  const double fadeOut = kFadeOutSeconds * sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double gain = kAmplitude;
    const auto fromStart = static_cast<double>(i);
    // Counted to the last sample, so that one gets a gain of exactly 0.
    const auto toEnd = static_cast<double>(count - 1 - i);
    if (fromStart < fadeIn) {
      gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromStart / fadeIn);
    }
    if (toEnd < fadeOut) {
      gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * toEnd / fadeOut);
    }
    out[i] = gain * std::sin(phaseScale * (std::exp(t / seconds * rate) - 1.0));
  }
  return out;
}

}  // namespace orlivo
