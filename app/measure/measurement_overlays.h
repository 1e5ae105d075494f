#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/measure/eq_fitter.h"
#include "app/measure/grid_curve.h"
#include "app/measure/suggestion_input.h"
#include "app/measure/target_curve.h"
#include "app/platform/observable.h"
#include "app/store/numbering.h"

namespace orlivo {

// What the equalizer chart draws over an output's response: a loaded measurement, the target it
// is compared with, and a suggested equalizer being previewed. One per output; they last for the
// run (a preset file has no place for them). Notifies on every change.
class MeasurementOverlays : public Observable {
 public:
  enum class TargetKind { kFlat, kHouse, kFile };

  // Where the user's offset may take the normalised measurement (dB).
  static constexpr double kMaxOffsetDb = 20.0;

  struct Overlay {
    std::string name;  // the file's name, as the page shows it
    GridCurve measured;
    double normalisingShiftDb = 0.0;
    double offsetDb = 0.0;
    Smoothing smoothing = Smoothing::kNone;
    TargetKind targetKind = TargetKind::kFlat;
    HouseCurve house;
    std::string targetName;
    GridCurve targetFile;  // normalised
    // Bands the fitter leaves alone.
    std::set<int> keptBands;
    std::optional<FitResult> suggestion;

    // What the chart draws, brought up to date by every change of the overlay: the measurement
    // normalised, offset and smoothed; the target; and with a suggestion the level of all its
    // bands.
    GridCurve shown;
    GridCurve target;
    std::vector<double> suggestedBandsDb;
  };

  // The overlay of output 0..15, or none.
  const Overlay* of(int output) const;

  // Shows the measurement `points` (rising frequency) on `output` under `name`, normalised; any
  // earlier overlay of the output goes.
  void load(int output, std::string name, const std::vector<MeasuredPoint>& points);
  // Back to the plain chart for the output.
  void clear(int output);

  void setOffset(int output, double offsetDb);
  void setSmoothing(int output, Smoothing smoothing);
  void setFlatTarget(int output);
  void setHouseTarget(int output, const HouseCurve& house);
  void setFileTarget(int output, std::string name, const std::vector<MeasuredPoint>& points);
  // Keeps the band out of the fit, or lets the fit use it again.
  void setKept(int output, int band, bool kept);
  bool kept(int output, int band) const;

  // What the overlay gives a suggestion for the output: the measurement as offset, the target,
  // the kept bands and the chart's smoothing (the fit's own when the chart has none). Empty
  // without an overlay.
  SuggestionInput suggestionInput(int output) const;
  // Previews a fitted equalizer; none ends the preview.
  void setSuggestion(int output, std::optional<FitResult> suggestion);

 private:
  Overlay* mutableOf(int output);
  void refresh(Overlay& overlay);

  std::array<std::optional<Overlay>, kOutputCount> _overlays;
};

}  // namespace orlivo
