/*
 * Builds a signal with a silent tail and turns its recording into a grid response, through
 * deconvolution for a sweep or delay alignment and H1 for noise.
 */
#include "app/measure/test_signal.h"

#include <algorithm>
#include <cmath>

#include "app/measure/impulse_response.h"
#include "app/measure/pink_noise.h"
#include "app/measure/transfer_function.h"

namespace orlivo {

// The sweep is built for noise too, because sampleRate() reads its rate from it.
TestSignal::TestSignal(SignalKind kind, double seconds, double sampleRate, std::uint64_t seed)
    : _kind(kind), _sweep(LogSweep::covering(seconds, sampleRate)) {
  _played = kind == SignalKind::kSweep ? _sweep.samples()
                                       : PinkNoise::generate(seconds, sampleRate, seed);
  _signalSamples = _played.size();
  _played.resize(_signalSamples + static_cast<std::size_t>(std::round(kTailSeconds * sampleRate)));
}

GridCurve TestSignal::analyse(std::span<const double> recorded) const {
  ImpulseResponse response = deconvolve(_played, recorded, sampleRate());
  if (_kind == SignalKind::kSweep) {
    // The reported band stays inside the sweep's ends: a 20 Hz start is reported from 25 Hz.
    response.spectrum.lowHz = _sweep.startHz * 1.25;
    response.spectrum.highHz = _sweep.endHz / 1.02;
    return response.spectrum.onGrid();
  }
  // A peak beyond the tail is a wrapped-around early arrival, not a latency.
  std::size_t latency = response.latencySamples();
  // The difference is the tail's length; the second test keeps the unsigned subtraction below from
  // wrapping.
  if (latency > _played.size() - _signalSamples || latency > recorded.size()) {
    latency = 0;
  }
  const std::size_t length = std::min(_signalSamples, recorded.size() - latency);
  const std::span<const double> signal(_played.data(), length);
  return transferFunctionH1(signal, recorded.subspan(latency, length), sampleRate(),
                            PinkNoise::kLowestHz)
      .onGrid();
}

}  // namespace orlivo
