/*
 * Prepares a fit from the user's choices, runs it and condenses its result into preview figures.
 */
#include "app/measure/suggestion_input.h"

#include <algorithm>

namespace orlivo {

FitRequest fitRequestOf(const SuggestionInput& input) {
  FitRequest request = input.fit;
  // The copy's own free bands are dropped, or they would mix with those chosen here.
  request.freeBands.clear();
  for (int band : input.usableBands) {
    if (input.keptBands.count(band) == 0) {
      request.freeBands.push_back(band);
    }
  }
  if (input.highPassHz) {
    // The filter corner can only narrow the range: 80 Hz raises a low end of 20 Hz but leaves 100
    // Hz alone.
    request.lowHz = std::max(request.lowHz, *input.highPassHz);
  }
  if (input.lowPassHz) {
    request.highHz = std::min(request.highHz, *input.lowPassHz);
  }
  return request;
}

FitResult suggestBands(const SuggestionInput& input) { return fitEqualizer(fitRequestOf(input)); }

SuggestionFigures figuresOf(const FitResult& fit) {
  return {.rmsBeforeDb = fit.before.rmsDb,
          .rmsAfterDb = fit.after.rmsDb,
          .bandsUsed = fit.usedBands.size()};
}

}  // namespace orlivo
