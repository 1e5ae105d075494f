/*
 * Computes what the tuning does to a signal in two separate parts: the complex response of an
 * output's own processing, and the real factor with which the source's inputs reach that output.
 * tuningResponse designs each filter once, then multiplies the values of all of them at each
 * frequency. Mutes and input routing enter only through routedGain, so the whole path is the
 * product of both results.
 */
#include "app/cabin/tuning_response.h"

#include <cmath>
#include <numbers>

#include "app/filters/filters.h"

namespace orlivo {

namespace {

using Complex = std::complex<double>;

// The chart evaluates every band with these added to its gain and Q (Q 0 stays designable).
constexpr double kChartOffset = 0.000001;
// Delays are stored in steps of this length, so 100 steps are 2 ms.
constexpr double kMsPerDelayStep = 0.02;

enum : int { kHighLevelSource = 0, kCombinerSource = 1, kLowLevelSource = 2 };

// Any source other than the three listed counts as digital, so a new analogue source needs its own
// case here.
int routeGroupOfSource(int source) {
  switch (source) {
    case kHighLevelSource:
      return kHighLevelGroup;
    case kCombinerSource:
      return kMixGroup;
    case kLowLevelSource:
      return kLowLevelGroup;
    default:
      return kDigitalGroup;
  }
}

// A biquad's response at e^{jw}, given e^{-jw}.
Complex biquadAt(const filters::TransferFunction& tf, Complex zInverse) {
  const Complex z2 = zInverse * zInverse;
  return (tf.b[0] + tf.b[1] * zInverse + tf.b[2] * z2) /
         (tf.a[0] + tf.a[1] * zInverse + tf.a[2] * z2);
}

// A zero-pole-gain filter's response at z, from its roots (accurate at any order and corner).
Complex zpkAt(const filters::Zpk& zpk, Complex z) {
  Complex h = zpk.gain;
  for (const Complex& zero : zpk.zeros) {
    h *= z - zero;
  }
  for (const Complex& pole : zpk.poles) {
    h /= z - pole;
  }
  return h;
}

}  // namespace

std::vector<Complex> tuningResponse(const ModeModel& mode, int output,
                                    std::span<const double> frequenciesHz) {
  const auto o = static_cast<std::size_t>(output);
  std::vector<filters::TransferFunction> bands;
  for (const EqualizerModel& band : mode.eqBands[o]) {
    if (band.gain != 0) {
      bands.push_back(filters::peekFilter(band.frequency, band.qValue / 10.0 + kChartOffset,
                                          band.gain / 100.0 + kChartOffset));
    }
  }
  std::vector<filters::Zpk> passFilters;
  const CrossOverModel& crossOver = mode.crossOvers[o];
  // An order of 0 means the filter is off and adds no factor.
  if (const int order = filterOrderOfSlope(crossOver.highSlope); order > 0) {
    passFilters.push_back(filters::highpassZpk(order, crossOver.highFrequency));
  }
  if (const int order = filterOrderOfSlope(crossOver.lowSlope); order > 0) {
    passFilters.push_back(filters::lowpassZpk(order, crossOver.lowFrequency));
  }
  // The output volume is in hundredths of a dB, the master volume in whole dB: -600 and -10 make
  // -16 dB, an amplitude of about 0.158.
  const double levelDb = mode.outputVolumes[o] / 100.0 + mode.masterVolume;
  const double gain = std::pow(10.0, levelDb / 20.0) * (mode.phases[o] == 1 ? -1.0 : 1.0);
  const double delaySeconds = mode.delays[o] * kMsPerDelayStep / 1000.0;

  std::vector<Complex> response(frequenciesHz.size());
  for (std::size_t i = 0; i < frequenciesHz.size(); ++i) {
    const double w = 2.0 * std::numbers::pi * frequenciesHz[i] / filters::kSampleRate;
    const Complex z = std::polar(1.0, w);
    // On the unit circle the conjugate equals 1/z, which the biquads are written in; the
    // zero-pole-gain filters take z itself.
    const Complex zInverse = std::conj(z);
    Complex h = std::polar(gain, -2.0 * std::numbers::pi * frequenciesHz[i] * delaySeconds);
    for (const filters::TransferFunction& band : bands) {
      h *= biquadAt(band, zInverse);
    }
    for (const filters::Zpk& pass : passFilters) {
      h *= zpkAt(pass, z);
    }
    response[i] = h;
  }
  return response;
}

double routedGain(const Tuning& tuning, int output) {
  const auto o = static_cast<std::size_t>(output);
  // A mute wins over all routing, so neither the source nor its inputs matter here.
  if (tuning.mutes[o] == 1) {
    return 0.0;
  }
  const int group = routeGroupOfSource(tuning.source);
  const std::span<const RouteRow> routes = tuning.mode.routes(group);
  const std::span<const InputModel> inputs = tuning.mode.inputs(group);
  double gain = 0.0;
  for (std::size_t input = 0; input < routes.size(); ++input) {
    // Only the mix group has slots that can be empty; the test on the group comes first so
    // mixSources is not read for the others.
    const bool empty = group == kMixGroup && tuning.mode.mixSources[input] == kEmptyMixSlot;
    if (inputs[input].unavailable == 1 || empty) {
      continue;
    }
    // Every input carries the same signal, so percentages add as signed amplitudes: two at 100
    // give 2.0, and with one of them inverted they cancel to 0.
    gain += routes[input][o] / 100.0 * (inputs[input].phase == 1 ? -1.0 : 1.0);
  }
  return gain;
}

}  // namespace orlivo
