#pragma once

#include <complex>
#include <span>
#include <vector>

#include "app/store/tuning.h"

namespace orlivo {

// The complex response of output 0..15 of `mode` at each frequency (Hz, below 88.2 kHz): its
// equalizer bands and crossover as the equalizer page designs them (the same display math: a
// real processor's filters may differ), times its level (output and master), its polarity and
// its delay. Bands at 0 dB are left out: they change nothing.
std::vector<std::complex<double>> tuningResponse(const ModeModel& mode, int output,
                                                 std::span<const double> frequenciesHz);

// How much of the signal played on the source's inputs reaches output 0..15 before its own
// processing: the sum of the routing percentages of every present input of the source's route
// group, an inverted input counted negative; 0 for a muted output. The signal is played on every
// input alike, as an installer plays a mono test signal from the head unit. High-level sources
// use the high-level matrix, "Combiner" the mix slots (a slot carries the signal when a high-level
// input feeds it), low level the low-level matrix, the optical, coaxial and WiFi sources the
// digital one.
double routedGain(const Tuning& tuning, int output);

}  // namespace orlivo
