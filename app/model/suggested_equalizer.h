#pragma once

#include <optional>

#include "app/filters/response_state.h"
#include "app/measure/measurement_overlays.h"
#include "app/measure/suggestion_input.h"
#include "app/model/cross_over.h"
#include "app/model/equalizer.h"
#include "app/platform/app_context.h"

namespace orlivo {

// "Suggest EQ" for the output the equalizer page shows: fits the bands the processor has and the
// user does not keep to the target of the output's measurement, within its pass band, and
// previews them on the output's overlay; Apply writes the previewed bands onto the outputs an
// edit reaches (the shown one, and its partner when linked) as one edit, so one undo takes the
// whole suggestion back.
class SuggestedEqualizer {
 public:
  // Reads and writes the bands of `equalizer`; the pass band from `crossOver`; the crossover's
  // level from `response`, which draws the shown output; the measurement, target, kept bands and
  // the preview from `overlays`.
  // `store` holds the bands the response is redrawn from.
  using Collaborators =
      orlivo::Collaborators<Equalizer, CrossOver, ResponseState, MeasurementOverlays, DataCenter>;
  SuggestedEqualizer(Equalizer& equalizer, CrossOver& crossOver, ResponseState& response,
                     MeasurementOverlays& overlays, const DataCenter& store);

  // Fits and previews; false, changing nothing, when the shown output has no measurement.
  bool suggest();
  // What the preview of the shown output shows; none while nothing is previewed.
  std::optional<SuggestionFigures> figures() const;
  // Writes the previewed bands as one edit, redraws the response and ends the preview; false,
  // changing nothing, while nothing is previewed.
  bool apply();
  // Ends the preview; the bands stay as they are.
  void cancel();

 private:
  // The input of the shown output, its bands and pass band as the models hold them.
  SuggestionInput inputOf(int output) const;
  std::vector<double> crossoverLevelDb() const;

  Equalizer& _equalizer;
  CrossOver& _crossOver;
  ResponseState& _response;
  MeasurementOverlays& _overlays;
  const DataCenter& _store;
};

}  // namespace orlivo
