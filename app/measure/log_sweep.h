#pragma once

#include <vector>

namespace orlivo {

// An exponential (logarithmic) sine sweep: its frequency rises from startHz to endHz at a
// constant number of octaves per second, so every octave gets the same time and energy as pink
// noise would give it (A. Farina, "Simultaneous measurement of impulse response and distortion
// with a swept-sine technique", AES 108th convention, 2000).
struct LogSweep {
  static constexpr double kAmplitude = 0.5;  // -6 dBFS
  // Half-Hann fades at both ends, so the sweep starts and stops without a click.
  static constexpr double kFadeInSeconds = 0.01;
  static constexpr double kFadeOutSeconds = 0.005;

  double startHz = 10.0;
  double endHz = 22000.0;
  double seconds = 5.0;
  double sampleRate = 48000.0;

  // From 10 Hz to 22 kHz, or to 47 % of the sample rate when that is lower.
  static LogSweep covering(double seconds, double sampleRate);

  std::vector<double> samples() const;
  // The frequency the sweep plays `t` seconds after its start (Hz).
  double frequencyAt(double t) const;
};

}  // namespace orlivo
