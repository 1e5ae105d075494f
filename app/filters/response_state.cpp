#include "app/filters/response_state.h"

#include <algorithm>
#include <cmath>

#include "app/platform/app_context.h"
#include "app/store/data_center.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kLowestW = 0.0007123792865282978;  // 2*pi*20 / 176400
constexpr double kHighestW = 0.7123792865282977;    // 2*pi*20000 / 176400
constexpr double kOffset = 0.000001;

}  // namespace

ResponseState& ResponseState::instance() { return AppContext::current().get<ResponseState>(); }

ResponseState::ResponseState()
    : _w(filters::logspace(std::log10(kLowestW), std::log10(kHighestW))),
      _freqs(kPointCount),
      _cos1(kPointCount),
      _sin1(kPointCount),
      _cos2(kPointCount),
      _sin2(kPointCount),
      _power(kPointCount),
      _levels(static_cast<std::size_t>(kSlotCount) * kPointCount, 0.0),
      _curve(kPointCount) {
  for (int i = 0; i < kPointCount; ++i) {
    const double w = _w[i].real();
    _freqs[i] = w * filters::kSampleRate / kTwoPi;
    _cos1[i] = std::cos(w);
    _sin1[i] = std::sin(w);
    _cos2[i] = std::cos(2.0 * w);
    _sin2[i] = std::sin(2.0 * w);
    _curve[i] = {_freqs[i], 0.0};
  }
}

std::vector<double> ResponseState::slotLevelDb(int index) const {
  auto begin = _levels.begin() + static_cast<std::ptrdiff_t>(index) * kPointCount;
  return std::vector<double>(begin, begin + kPointCount);
}

void ResponseState::changePeekFilter(int band, int frequencyHz, double gainDb, double q) {
  setPeekSlot(band, frequencyHz, gainDb, q);
  updateResponse();
}

void ResponseState::changePassFilter(std::string_view kind, int order, int frequencyHz) {
  setPassSlot(kind, order, frequencyHz);
  updateResponse();
}

void ResponseState::updateResponse() {
  std::vector<double> sum(_levels.begin(), _levels.begin() + kPointCount);
  for (int s = 1; s < kSlotCount; ++s) {
    const double* level = _levels.data() + static_cast<std::size_t>(s) * kPointCount;
    for (int i = 0; i < kPointCount; ++i) {
      sum[i] += level[i];
    }
  }
  for (int i = 0; i < kPointCount; ++i) {
    _curve[i].levelDb = sum[i];
  }
}

void ResponseState::initFilters(int channel) {
  initFilters(DataCenter::instance().activeMode, channel);
}

void ResponseState::initFilters(const ModeModel& mode, int channel) {
  // Every band counts, whatever its in-use flag: an inactive band with a gain still shapes it.
  for (int band = 0; band < kBandCount; ++band) {
    const EqualizerModel& m = mode.eqBands[channel][band];
    setPeekSlot(band, m.frequency, m.gain / 100.0, m.qValue / 10.0);
  }
  const CrossOverModel& x = mode.crossOvers[channel];
  setPassSlot("high", filterOrderOfSlope(x.highSlope), x.highFrequency);
  setPassSlot("low", filterOrderOfSlope(x.lowSlope), x.lowFrequency);
  updateResponse();
}

void ResponseState::setPeekSlot(int band, int frequencyHz, double gainDb, double q) {
  // The biquad at e^-jw, with cos/sin of w and 2w taken from the grid: the same numbers as
  // freqz without one complex exponential per point.
  const filters::TransferFunction tf =
      filters::peekFilter(frequencyHz, q + kOffset, gainDb + kOffset);
  const double b0 = tf.b[0].real(), b1 = tf.b[1].real(), b2 = tf.b[2].real();
  const double a1 = tf.a[1].real(), a2 = tf.a[2].real();
  double* level = slot(band);
  for (int i = 0; i < kPointCount; ++i) {
    const double nr = b0 + b1 * _cos1[i] + b2 * _cos2[i];
    const double ni = b1 * _sin1[i] + b2 * _sin2[i];
    const double dr = 1.0 + a1 * _cos1[i] + a2 * _cos2[i];
    const double di = a1 * _sin1[i] + a2 * _sin2[i];
    _power[i] = (nr * nr + ni * ni) / (dr * dr + di * di);
  }
  filters::powerDb(_power, std::span<double>(level, kPointCount));
}

void ResponseState::setPassSlot(std::string_view kind, int order, int frequencyHz) {
  const bool high = kind == "high";
  double* level = slot(high ? kHighPassSlot : kLowPassSlot);
  if (order <= 0) {
    std::fill(level, level + kPointCount, 0.0);
    return;
  }
  const filters::Zpk zpk =
      high ? filters::highpassZpk(order, frequencyHz) : filters::lowpassZpk(order, frequencyHz);
  // From the roots rather than the polynomials: b/a loses up to 0.06 dB to rounding for
  // fourth-order designs at low corners.
  filters::zpkLevelDb(zpk, _cos1, _sin1, std::span<double>(level, kPointCount));
}

}  // namespace orlivo
