/*
 * Turns filter settings into cached dB rows and adds the rows into the drawn curve. Bands and pass
 * filters each fill one row of _levels through setPeekSlot or setPassSlot, after their values were
 * limited for drawing. Filling a row leaves _curve stale, so the public setters end with
 * updateResponse. Ranges given to drawWithin act only when a slot is next set; rows already cached
 * keep their old shape.
 */
#include "app/filters/response_state.h"

#include <algorithm>
#include <cmath>

#include "app/store/mode_model.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

constexpr double kOffset = 0.000001;

}  // namespace

// std::clamp needs minHz <= maxHz, so ranges passed to drawWithin must be ordered.
int ResponseState::drawnFrequencyHz(int frequencyHz) const {
  return _drawnRanges ? std::clamp(frequencyHz, _drawnRanges->minHz, _drawnRanges->maxHz)
                      : frequencyHz;
}

double ResponseState::drawnQ(double q) const {
  if (!_drawnRanges) {
    return q;
  }
  // Not a number compares false both ways; it is drawn as the widest band.
  return q >= _drawnRanges->minQ ? std::min(q, _drawnRanges->maxQ) : _drawnRanges->minQ;
}

ResponseState::ResponseState()
    : _grid(filters::ResponseGrid::standard()),
      _power(kPointCount),
      _levels(static_cast<std::size_t>(kSlotCount) * kPointCount, 0.0),
      _curve(kPointCount) {
  const std::vector<double>& hz = _grid.frequenciesHz();
  for (int i = 0; i < kPointCount; ++i) {
    _curve[i] = {hz[i], 0.0};
  }
}

// Returns a copy of the row, which later edits do not change. The index is not checked and must be
// 0..37.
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

void ResponseState::initFilters(const ModeModel& mode, int channel) {
  // Every band counts, whatever its in-use flag: an inactive band with a gain still shapes it.
  for (int band = 0; band < kBandCount; ++band) {
    // Gain is divided by 100 and Q by 10: a gain of -350 is drawn as -3.5 dB and a qValue of 7 as
    // Q 0.7.
    const EqualizerModel& m = mode.eqBands[channel][band];
    setPeekSlot(band, m.frequency, m.gain / 100.0, m.qValue / 10.0);
  }
  const CrossOverModel& x = mode.crossOvers[channel];
  setPassSlot("high", filterOrderOfSlope(x.highSlope), x.highFrequency);
  setPassSlot("low", filterOrderOfSlope(x.lowSlope), x.lowFrequency);
  updateResponse();
}

void ResponseState::setPeekSlot(int band, int frequencyHz, double gainDb, double q) {
  // _power is overwritten on each call and shared by the bands, so two slots cannot be computed at
  // the same time.
  _grid.biquadLevelDb(
      filters::peekFilter(drawnFrequencyHz(frequencyHz), drawnQ(q) + kOffset, gainDb + kOffset),
      _power, std::span<double>(slot(band), kPointCount));
}

void ResponseState::setPassSlot(std::string_view kind, int order, int frequencyHz) {
  const bool high = kind == "high";
  double* level = slot(high ? kHighPassSlot : kLowPassSlot);
  if (order <= 0) {
    // The row must be zeroed, not skipped: the previous filter's levels would otherwise stay in
    // the sum.
    std::fill(level, level + kPointCount, 0.0);
    return;
  }
  const int drawnHz = drawnFrequencyHz(frequencyHz);
  const filters::Zpk zpk =
      high ? filters::highpassZpk(order, drawnHz) : filters::lowpassZpk(order, drawnHz);
  // From the roots rather than the polynomials: b/a loses up to 0.06 dB to rounding for
  // fourth-order designs at low corners.
  filters::zpkLevelDb(zpk, _grid.cos1(), _grid.sin1(), std::span<double>(level, kPointCount));
}

}  // namespace orlivo
