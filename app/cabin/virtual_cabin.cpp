#include "app/cabin/virtual_cabin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/cabin/tuning_response.h"
#include "app/measure/measured_level.h"
#include "app/measure/real_fft.h"

namespace orlivo {

namespace {

using Complex = std::complex<double>;

// Levels below this are taken as this, so a logarithm of silence stays finite.
constexpr double kFloorDb = -240.0;
// Room for the sound to die away before a circular convolution wraps it round.
constexpr double kDecaySeconds = 0.5;

// The minimum-phase response with the file's level at the bins of an n-point transform, by the
// folded real cepstrum (A. V. Oppenheim and R. W. Schafer, "Discrete-Time Signal Processing",
// the minimum-phase reconstruction from the magnitude): the cepstrum of log |H| made causal
// gives log H.
std::vector<Complex> minimumPhase(const std::vector<MeasuredPoint>& points, double binHz,
                                  std::size_t n) {
  ComplexBins logMagnitude(n / 2 + 1);
  for (std::size_t k = 0; k < logMagnitude.size(); ++k) {
    const double db = std::max(kFloorDb, levelAtFrequency(points, static_cast<double>(k) * binHz));
    logMagnitude[k] = db / 20.0 * std::numbers::ln10;
  }
  std::vector<double> cepstrum = RealFft::inverse(logMagnitude, n);
  for (std::size_t i = 1; i < n / 2; ++i) {
    cepstrum[i] *= 2.0;
  }
  std::fill(cepstrum.begin() + static_cast<std::ptrdiff_t>(n / 2 + 1), cepstrum.end(), 0.0);
  ComplexBins logResponse = RealFft::forward(cepstrum, n);
  for (Complex& bin : logResponse) {
    bin = std::exp(bin);
  }
  return logResponse;
}

bool plays(const std::vector<int>& outputs, int output) {
  return outputs.empty() || std::find(outputs.begin(), outputs.end(), output) != outputs.end();
}

}  // namespace

bool VirtualCabin::hasSeat(const std::string& seat) const {
  return !_cabin.speakers.empty() && _cabin.speakers.front().distancesCm.count(seat) != 0;
}

std::vector<Complex> VirtualCabin::transferBins(const Tuning& tuning, const std::string& seat,
                                                const std::vector<int>& outputs, double sampleRate,
                                                std::size_t n) const {
  const double binHz = sampleRate / static_cast<double>(n);
  std::vector<double> frequencies(n / 2 + 1);
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    frequencies[k] = static_cast<double>(k) * binHz;
  }
  std::vector<Complex> sum(frequencies.size(), 0.0);
  for (const CabinSpeaker& speaker : _cabin.speakers) {
    const double gain = routedGain(tuning, speaker.output);
    const auto distance = speaker.distancesCm.find(seat);
    if (!plays(outputs, speaker.output) || gain == 0.0 || distance == speaker.distancesCm.end()) {
      continue;
    }
    const double distanceCm = distance->second;
    const double seconds = distanceCm / kSpeedOfSoundCmPerMs / 1000.0;
    const double level = gain * kReferenceDistanceCm / distanceCm;
    const std::vector<Complex> processed = tuningResponse(tuning.mode, speaker.output, frequencies);
    const std::vector<Complex> driver = minimumPhase(speaker.response, binHz, n);
    for (std::size_t k = 0; k < sum.size(); ++k) {
      const Complex flight = std::polar(level, -2.0 * std::numbers::pi * frequencies[k] * seconds);
      sum[k] += processed[k] * driver[k] * flight;
    }
  }
  if (!_cabin.cabinResponse.empty()) {
    const std::vector<Complex> room = minimumPhase(_cabin.cabinResponse, binHz, n);
    for (std::size_t k = 0; k < sum.size(); ++k) {
      sum[k] *= room[k];
    }
  }
  return sum;
}

std::vector<double> VirtualCabin::record(const Tuning& tuning, const std::string& seat,
                                         const std::vector<int>& outputs,
                                         std::span<const double> played, double sampleRate) const {
  const std::size_t n = RealFft::sizeFor(
      played.size() + static_cast<std::size_t>(std::ceil(kDecaySeconds * sampleRate)));
  ComplexBins spectrum = RealFft::forward(played, n);
  const std::vector<Complex> path = transferBins(tuning, seat, outputs, sampleRate, n);
  for (std::size_t k = 0; k < spectrum.size(); ++k) {
    spectrum[k] *= path[k];
  }
  std::vector<double> recorded = RealFft::inverse(spectrum, n);
  recorded.resize(played.size());
  return recorded;
}

}  // namespace orlivo
