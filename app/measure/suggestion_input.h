#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "app/measure/eq_fitter.h"

namespace orlivo {

// Everything a suggested equalizer is made from: the fit as far as the output gives it, and
// which bands the fit may set and over which range, from which bands the processor has, which the
// user keeps and where the output's pass filters cut.
struct SuggestionInput {
  // The measurement (normalised, with the user's offset), the target, all 36 bands of the output
  // as they are, the crossover's level, the range asked for, the smoothing and the limits. Its
  // free bands are not read: fitRequestOf makes them.
  FitRequest fit;
  // The bands the processor has, ascending: the others are never touched.
  std::vector<int> usableBands;
  // Bands the user keeps as they are.
  std::set<int> keptBands;
  // Corners of the pass filters in use (Hz); none when the filter is off. Beyond them the
  // crossover cuts on purpose, and the equalizer must not fight it.
  std::optional<double> highPassHz;
  std::optional<double> lowPassHz;
};

// What a preview of a suggestion shows: the errors before and after (dB) and how many bands it
// gives a gain.
struct SuggestionFigures {
  double rmsBeforeDb = 0.0;
  double rmsAfterDb = 0.0;
  std::size_t bandsUsed = 0;
};

// The fit the input asks for: the usable bands not kept are free, and the range is narrowed to
// the pass band.
FitRequest fitRequestOf(const SuggestionInput& input);
// Fits the free bands of the input (see fitEqualizer).
FitResult suggestBands(const SuggestionInput& input);
// The figures a preview of `fit` shows.
SuggestionFigures figuresOf(const FitResult& fit);

}  // namespace orlivo
