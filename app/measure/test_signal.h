#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/measure/grid_curve.h"
#include "app/measure/log_sweep.h"

namespace orlivo {

enum class SignalKind { kPinkNoise, kSweep };

// A test signal to play, and the analysis of its recording into a response on the grid.
class TestSignal {
 public:
  // Silence played after the signal, so the recording holds the sound's decay and a device's
  // latency up to this long.
  static constexpr double kTailSeconds = 0.5;

  // `seconds` of pink noise (from `seed`) or of a sweep, at `sampleRate` (Hz).
  TestSignal(SignalKind kind, double seconds, double sampleRate, std::uint64_t seed = 1);

  SignalKind kind() const { return _kind; }
  double sampleRate() const { return _sweep.sampleRate; }
  // The signal and its silent tail, as the player plays them.
  const std::vector<double>& played() const { return _played; }

  // The response from the player to the recorder (dB, 1 = 0 dB), from a recording that began
  // with the first played sample and is as long as played(); absent where the signal had no
  // energy. A sweep is deconvolved. Pink noise is first aligned by the delay its impulse
  // response shows, so the latency of real devices costs nothing, then analysed by H1.
  GridCurve analyse(std::span<const double> recorded) const;

 private:
  SignalKind _kind;
  LogSweep _sweep;
  std::size_t _signalSamples = 0;
  std::vector<double> _played;
};

}  // namespace orlivo
