#include "app/measure/pink_noise.h"

#include <algorithm>
#include <cmath>

#include "app/measure/real_fft.h"

namespace orlivo {

namespace {

// SplitMix64: a tiny generator defined bit for bit, unlike the standard library's distributions,
// whose numbers differ between implementations.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

  // Uniform in [-1, 1).
  double uniform() {
    _state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    z ^= z >> 31U;
    return static_cast<double>(z >> 11U) * 0x1.0p-52 - 1.0;
  }

 private:
  std::uint64_t _state;
};

double rmsOf(const std::vector<double>& samples) {
  double sum = 0.0;
  for (double s : samples) {
    sum += s * s;
  }
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

void scale(std::vector<double>& samples, double factor) {
  for (double& s : samples) {
    s *= factor;
  }
}

// Clips the peaks until none exceeds the crest factor: each pass lowers the RMS a little, so the
// clip level follows it. A few passes suffice; the last scaling restores the RMS.
void boundPeaks(std::vector<double>& samples) {
  for (int pass = 0; pass < 8 && crestFactor(samples) > PinkNoise::kCrestFactor; ++pass) {
    const double limit = PinkNoise::kCrestFactor * rmsOf(samples) * 0.999;
    for (double& s : samples) {
      s = std::clamp(s, -limit, limit);
    }
  }
  scale(samples, PinkNoise::kRms / rmsOf(samples));
}

}  // namespace

double crestFactor(const std::vector<double>& samples) {
  const double rms = rmsOf(samples);
  double peak = 0.0;
  for (double s : samples) {
    peak = std::max(peak, std::abs(s));
  }
  return rms > 0.0 ? peak / rms : 0.0;
}

std::vector<double> PinkNoise::generate(double seconds, double sampleRate, std::uint64_t seed) {
  const auto count = static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)));
  if (count == 0) {
    return {};
  }
  // White noise shaped in the frequency domain: every bin's amplitude falls as 1 / sqrt(f), which
  // is exact at any sample rate (a fixed pinking filter is designed for one).
  SeededRandom random(seed);
  const std::size_t n = RealFft::sizeFor(count);
  std::vector<double> white(n);
  for (double& s : white) {
    s = random.uniform();
  }
  ComplexBins bins = RealFft::forward(white, n);
  const double binHz = sampleRate / static_cast<double>(n);
  for (std::size_t k = 0; k < bins.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    bins[k] *= f < kLowestHz ? 0.0 : 1.0 / std::sqrt(f);
  }
  std::vector<double> pink = RealFft::inverse(bins, n);
  pink.resize(count);
  scale(pink, kRms / rmsOf(pink));
  boundPeaks(pink);
  return pink;
}

}  // namespace orlivo
