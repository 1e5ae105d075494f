#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "app/measure/power_spectrum.h"

namespace orlivo {

// The impulse response from a played signal to its recording, and its magnitude response.
struct ImpulseResponse {
  std::vector<double> impulse;
  // Known from 0 Hz to half the sample rate; the caller narrows it to where the signal played.
  PowerSpectrum spectrum;

  // Where the impulse peaks (samples after the start of the recording): the delay from the
  // player to the microphone, converters and air included.
  std::size_t latencySamples() const;
};

// Deconvolves a recording that started with the first played sample and went on until the sound
// died away: the spectrum of the recording divided by the played one's, with a small
// regularisation where the signal has no energy, so those bins stay near zero. For a logarithmic
// sweep this is the measurement itself (the division also takes out its pink tilt).
ImpulseResponse deconvolve(std::span<const double> played, std::span<const double> recorded,
                           double sampleRate);

}  // namespace orlivo
