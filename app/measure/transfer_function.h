#pragma once

#include <span>

#include "app/measure/power_spectrum.h"

namespace orlivo {

// The transfer function from a played noise to its recording by the H1 estimate, cross spectrum
// over input spectrum, averaged over Hann-windowed segments overlapping by half (Welch's method):
// H1 = sum conj(X) Y / sum |X|^2. Noise that reaches the microphone from elsewhere is
// uncorrelated with the signal and averages out of the cross spectrum, where a ratio of the two
// power spectra would keep it. Segments are the power of two nearest a third of a second, about
// 3 Hz between bins; a shorter recording is one segment. The response is known from 2 * lowestHz
// (the lowest frequency the noise has) to 47 % of the sample rate.
PowerSpectrum transferFunctionH1(std::span<const double> played, std::span<const double> recorded,
                                 double sampleRate, double lowestHz);

}  // namespace orlivo
