/*
 * Turns a measurement of the current channel into suggested equalizer bands and, on request,
 * writes them to the equalizer. suggest() gathers the present bands and crossover into an input
 * and leaves the result in the overlay; figures() and apply() read it from there, so both depend
 * on an earlier suggest() for that channel. apply() and cancel() clear it again.
 */
#include "app/model/suggested_equalizer.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace orlivo {

SuggestedEqualizer::SuggestedEqualizer(Equalizer& equalizer, CrossOver& crossOver,
                                       ResponseState& response, MeasurementOverlays& overlays,
                                       const DataCenter& store)
    : _equalizer(equalizer),
      _crossOver(crossOver),
      _response(response),
      _overlays(overlays),
      _store(store) {}

bool SuggestedEqualizer::suggest() {
  const int output = _equalizer.currentChannel();
  // Without an overlay for this channel there is nothing to fit, and false tells the caller so.
  if (_overlays.of(output) == nullptr) {
    return false;
  }
  _overlays.setSuggestion(output, suggestBands(inputOf(output)));
  return true;
}

SuggestionInput SuggestedEqualizer::inputOf(int output) const {
  SuggestionInput input = _overlays.suggestionInput(output);
  for (int band = 0; band < kBandCount; ++band) {
    // Every band's present values go into the fit, but just the enabled ones are listed as usable.
    input.fit.bands[static_cast<std::size_t>(band)] = {
        static_cast<double>(_equalizer.frequencyHz(output, band)), _equalizer.gainDb(output, band),
        _equalizer.qValue(output, band)};
    if (_equalizer.enabled(band)) {
      input.usableBands.push_back(band);
    }
  }
  input.fit.crossoverDb = crossoverLevelDb();
  // An order of 0 means the filter does not act, so its corner frequency is left unset here.
  if (filterOrderOfSlope(_crossOver.highSlope(output)) > 0) {
    input.highPassHz = _crossOver.highFrequency(output);
  }
  if (filterOrderOfSlope(_crossOver.lowSlope(output)) > 0) {
    input.lowPassHz = _crossOver.lowFrequency(output);
  }
  return input;
}

std::vector<double> SuggestedEqualizer::crossoverLevelDb() const {
  std::vector<double> level = _response.slotLevelDb(ResponseState::kHighPassSlot);
  const std::vector<double> lowPass = _response.slotLevelDb(ResponseState::kLowPassSlot);
  for (std::size_t i = 0; i < level.size(); ++i) {
    // Levels in dB add where gains multiply: -3 dB from each filter gives -6 dB. Both slots must
    // hold the same number of points, as the loop runs on the high-pass length.
    level[i] += lowPass[i];
  }
  return level;
}

std::optional<SuggestionFigures> SuggestedEqualizer::figures() const {
  const MeasurementOverlays::Overlay* overlay = _overlays.of(_equalizer.currentChannel());
  if (overlay == nullptr || !overlay->suggestion) {
    return std::nullopt;
  }
  return figuresOf(*overlay->suggestion);
}

bool SuggestedEqualizer::apply() {
  const int output = _equalizer.currentChannel();
  const MeasurementOverlays::Overlay* overlay = _overlays.of(output);
  if (overlay == nullptr || !overlay->suggestion) {
    return false;
  }
  std::vector<Equalizer::BandValues> values;
  for (int band : overlay->suggestion->freeBands) {
    const PeakBand& b = overlay->suggestion->bands[static_cast<std::size_t>(band)];
    // Values are copied out before the suggestion is cleared below. The frequency is rounded to
    // whole hertz, so 999.6 becomes 1000.
    values.push_back({band, static_cast<int>(std::lround(b.frequencyHz)), b.gainDb, b.q});
  }
  // Every band of the suggestion in one edit: one undo step takes it back.
  _equalizer.applyBands(_equalizer.editedChannels(), values);
  // The edit may cover several channels, but the response is rebuilt for the current one, after
  // the store has the new bands.
  _response.initFilters(_store.activeMode, output);
  _overlays.setSuggestion(output, {});
  return true;
}

void SuggestedEqualizer::cancel() { _overlays.setSuggestion(_equalizer.currentChannel(), {}); }

}  // namespace orlivo
