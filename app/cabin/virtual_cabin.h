#pragma once

#include <complex>
#include <span>
#include <string>
#include <vector>

#include "app/cabin/cabin_file.h"
#include "app/store/tuning.h"

namespace orlivo {

// A car's cabin for a processor that is not there: it plays a signal through the live tuning of
// each output (routing, level, mute, equalizer, crossover, polarity, delay) into the output's
// loudspeakers, carries each loudspeaker's sound to a seat (speed of sound, level falling with
// distance), sums what arrives and adds the cabin's own response. The result is what a
// microphone at that seat records. Loudspeakers and the cabin are minimum phase, as a single
// driver and a pressure gain are: their phase follows from their level.
class VirtualCabin {
 public:
  // The speed of sound in air at 20 degrees C. The delay page counts 34 cm per ms, so delays
  // aligned there are about 1 % off here, as they are in a car.
  static constexpr double kSpeedOfSoundCmPerMs = 34.3;
  // Each speaker's response is its level at 1 m; at d it is 20 log10(d / 1 m) lower.
  static constexpr double kReferenceDistanceCm = 100.0;

  explicit VirtualCabin(Cabin cabin) : _cabin(std::move(cabin)) {}

  const Cabin& cabin() const { return _cabin; }
  bool hasSeat(const std::string& seat) const;

  // The response from the processor's input to a microphone at `seat` at bins 0..n/2 of an
  // n-point transform at sampleRate, with only `outputs` playing (all when empty); silence at a
  // seat the cabin does not have.
  std::vector<std::complex<double>> transferBins(const Tuning& tuning, const std::string& seat,
                                                 const std::vector<int>& outputs, double sampleRate,
                                                 std::size_t n) const;

  // What the microphone at `seat` records while `played` goes into the processor: as many
  // samples, starting with the first played one. Sound still arriving after the last sample is
  // not recorded.
  std::vector<double> record(const Tuning& tuning, const std::string& seat,
                             const std::vector<int>& outputs, std::span<const double> played,
                             double sampleRate) const;

 private:
  Cabin _cabin;
};

}  // namespace orlivo
