#include "app/report/output_response.h"

#include <algorithm>
#include <cmath>

#include "app/filters/response_grid.h"
#include "app/model/time_alignment.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

using filters::Complex;
using filters::ComplexVector;

// The equalizer page adds this to every band's gain and Q (so Q 0 still designs a filter).
constexpr double kBandOffset = 0.000001;

void multiplyBy(ComplexVector& response, const ComplexVector& factor) {
  for (std::size_t i = 0; i < response.size(); ++i) {
    response[i] *= factor[i];
  }
}

// A digital zpk filter evaluated from its roots, k * prod(z - zeros) / prod(z - poles) at
// z = e^jw: accurate where the expanded polynomials of a high order at a low corner are not.
void multiplyByZpk(ComplexVector& response, const filters::Zpk& zpk, const ComplexVector& w) {
  for (std::size_t i = 0; i < response.size(); ++i) {
    const Complex z = std::polar(1.0, w[i].real());
    Complex value = zpk.gain;
    for (const Complex& zero : zpk.zeros) {
      value *= z - zero;
    }
    for (const Complex& pole : zpk.poles) {
      value /= z - pole;
    }
    response[i] *= value;
  }
}

// A corner the bilinear design can take: above 0 and below half the sample rate.
bool designable(int cutoffHz) { return cutoffHz > 0 && cutoffHz < filters::kSampleRate / 2.0; }

}  // namespace

ComplexVector outputResponse(const ModeModel& mode, int output) {
  const filters::ResponseGrid& grid = filters::ResponseGrid::standard();
  const ComplexVector& w = grid.angular();
  const double gain = std::pow(10.0, mode.outputVolumes[output] / 100.0 / 20.0);
  const double sign = mode.phases[output] != 0 ? -1.0 : 1.0;
  const double delaySamples =
      mode.delays[output] / kDelayStepsPerMs / 1000.0 * filters::kSampleRate;
  ComplexVector response(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    response[i] = sign * std::polar(gain, -w[i].real() * delaySamples);
  }
  for (const EqualizerModel& band : mode.eqBands[output]) {
    const filters::TransferFunction tf = filters::peekFilter(
        band.frequency, band.qValue / 10.0 + kBandOffset, band.gain / 100.0 + kBandOffset);
    multiplyBy(response, filters::freqz(tf.b, tf.a, w));
  }
  const CrossOverModel& x = mode.crossOvers[output];
  const int highOrder = filterOrderOfSlope(x.highSlope);
  if (highOrder > 0 && designable(x.highFrequency)) {
    multiplyByZpk(response, filters::highpassZpk(highOrder, x.highFrequency), w);
  }
  const int lowOrder = filterOrderOfSlope(x.lowSlope);
  if (lowOrder > 0 && designable(x.lowFrequency)) {
    multiplyByZpk(response, filters::lowpassZpk(lowOrder, x.lowFrequency), w);
  }
  return response;
}

ComplexVector summedResponse(const ModeModel& mode, const std::vector<int>& outputs) {
  ComplexVector sum(filters::ResponseGrid::kPointCount);
  for (int output : outputs) {
    const ComplexVector response = outputResponse(mode, output);
    for (std::size_t i = 0; i < sum.size(); ++i) {
      sum[i] += response[i];
    }
  }
  return sum;
}

std::vector<double> levelsDb(const ComplexVector& v) {
  std::vector<double> levels(v.size());
  std::transform(v.begin(), v.end(), levels.begin(), [](const Complex& c) {
    const double magnitude = std::abs(c);
    return magnitude > 0.0 ? std::max(kFloorDb, 20.0 * std::log10(magnitude)) : kFloorDb;
  });
  return levels;
}

}  // namespace orlivo
