#pragma once

#include <cstdint>
#include <vector>

namespace orlivo {

// Pink noise (equal power per octave) as a measurement plays it.
struct PinkNoise {
  // Its level: RMS -20 dBFS, and no peak above kCrestFactor times the RMS (12 dB), so it plays
  // loud without clipping a converter and without the rare tall peaks of Gaussian noise.
  static constexpr double kRms = 0.1;
  static constexpr double kCrestFactor = 4.0;
  // Below this the noise has no power: no loudspeaker plays it and a cone would only move.
  static constexpr double kLowestHz = 10.0;

  // `seconds` of noise at `sampleRate`; the same seed gives the same samples (its random numbers
  // are the same on every platform).
  static std::vector<double> generate(double seconds, double sampleRate, std::uint64_t seed);
};

// Peak level over RMS level of `samples` (0 for silence).
double crestFactor(const std::vector<double>& samples);

}  // namespace orlivo
