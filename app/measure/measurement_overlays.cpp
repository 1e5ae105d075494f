/*
 * Keeps the settings of each output's overlay apart from the curves drawn from them. Setters that
 * affect a curve change the settings, rebuild the derived curves from the untouched measurement
 * and then notify, so observers find both in step. Changing the offset, smoothing or target also
 * drops the previewed suggestion, which was fitted to the earlier values. Except for loading and
 * clearing, a change to an output without an overlay does nothing and notifies nobody.
 */
#include "app/measure/measurement_overlays.h"

#include <algorithm>
#include <utility>

#include "app/measure/band_levels.h"

namespace orlivo {

const MeasurementOverlays::Overlay* MeasurementOverlays::of(int output) const {
  if (output < 0 || output >= kOutputCount || !_overlays[static_cast<std::size_t>(output)]) {
    return nullptr;
  }
  return &*_overlays[static_cast<std::size_t>(output)];
}

// Shares the range and presence checks of the const lookup. Casting const away is sound because
// this object is itself not const here.
MeasurementOverlays::Overlay* MeasurementOverlays::mutableOf(int output) {
  return const_cast<Overlay*>(std::as_const(*this).of(output));
}

void MeasurementOverlays::load(int output, std::string name,
                               const std::vector<MeasuredPoint>& points) {
  // Starts from defaults, so the offset, smoothing, target and kept bands of an earlier overlay do
  // not carry over.
  Overlay overlay;
  overlay.name = std::move(name);
  overlay.measured = GridCurve::resampled(points);
  // Stored beside the measurement instead of applied to it, so a later offset is added to the same
  // base and does not pile up on earlier ones.
  overlay.normalisingShiftDb = overlay.measured.normalisingShiftDb();
  refresh(overlay);
  _overlays[static_cast<std::size_t>(output)] = std::move(overlay);
  notify();
}

void MeasurementOverlays::clear(int output) {
  _overlays[static_cast<std::size_t>(output)].reset();
  notify();
}

void MeasurementOverlays::setOffset(int output, double offsetDb) {
  if (Overlay* overlay = mutableOf(output)) {
    overlay->offsetDb = std::clamp(offsetDb, -kMaxOffsetDb, kMaxOffsetDb);
    // Has to come before the refresh, which would otherwise rebuild the levels of the outdated
    // suggestion.
    overlay->suggestion.reset();
    refresh(*overlay);
    notify();
  }
}

void MeasurementOverlays::setSmoothing(int output, Smoothing smoothing) {
  if (Overlay* overlay = mutableOf(output)) {
    overlay->smoothing = smoothing;
    overlay->suggestion.reset();
    refresh(*overlay);
    notify();
  }
}

void MeasurementOverlays::setFlatTarget(int output) {
  if (Overlay* overlay = mutableOf(output)) {
    overlay->targetKind = TargetKind::kFlat;
    overlay->suggestion.reset();
    refresh(*overlay);
    notify();
  }
}

void MeasurementOverlays::setHouseTarget(int output, const HouseCurve& house) {
  if (Overlay* overlay = mutableOf(output)) {
    overlay->targetKind = TargetKind::kHouse;
    overlay->house = house;
    overlay->suggestion.reset();
    refresh(*overlay);
    notify();
  }
}

void MeasurementOverlays::setFileTarget(int output, std::string name,
                                        const std::vector<MeasuredPoint>& points) {
  if (Overlay* overlay = mutableOf(output)) {
    const GridCurve curve = GridCurve::resampled(points);
    overlay->targetKind = TargetKind::kFile;
    overlay->targetName = std::move(name);
    // Normalised like the measurement, so the two are compared by shape and not by absolute level.
    overlay->targetFile = curve.shifted(curve.normalisingShiftDb());
    overlay->suggestion.reset();
    refresh(*overlay);
    notify();
  }
}

// Needs no refresh, as no drawn curve depends on the kept bands. They take effect in the next
// suggestion input, and a suggestion already previewed stays.
void MeasurementOverlays::setKept(int output, int band, bool kept) {
  if (Overlay* overlay = mutableOf(output)) {
    if (kept) {
      overlay->keptBands.insert(band);
    } else {
      overlay->keptBands.erase(band);
    }
    notify();
  }
}

bool MeasurementOverlays::kept(int output, int band) const {
  const Overlay* overlay = of(output);
  return overlay != nullptr && overlay->keptBands.count(band) != 0;
}

SuggestionInput MeasurementOverlays::suggestionInput(int output) const {
  SuggestionInput input;
  const Overlay* overlay = of(output);
  if (overlay == nullptr) {
    return input;
  }
  // Passed on unsmoothed: the smoothing goes along as a setting, so the curve is not smoothed
  // twice.
  input.fit.measurement =
      overlay->measured.shifted(overlay->normalisingShiftDb + overlay->offsetDb);
  input.fit.target = overlay->target;
  input.keptBands = overlay->keptBands;
  // The fit always counts a smoothed error; the chart's own smoothing when it has one.
  if (overlay->smoothing != Smoothing::kNone) {
    input.fit.smoothing = overlay->smoothing;
  }
  return input;
}

void MeasurementOverlays::setSuggestion(int output, std::optional<FitResult> suggestion) {
  if (Overlay* overlay = mutableOf(output)) {
    overlay->suggestion = std::move(suggestion);
    refresh(*overlay);
    notify();
  }
}

// Rebuilds the derived curves from the settings alone, so calling it again changes nothing.
void MeasurementOverlays::refresh(Overlay& overlay) {
  overlay.shown = overlay.measured.shifted(overlay.normalisingShiftDb + overlay.offsetDb)
                      .smoothed(overlay.smoothing);
  switch (overlay.targetKind) {
    case TargetKind::kFlat:
      overlay.target = GridCurve::flat(0.0);
      break;
    case TargetKind::kHouse:
      overlay.target = houseCurveOnGrid(overlay.house);
      break;
    case TargetKind::kFile:
      overlay.target = overlay.targetFile;
      break;
  }
  // Stays empty when there is no suggestion, so a preview that has ended leaves no levels behind.
  overlay.suggestedBandsDb.clear();
  if (overlay.suggestion) {
    overlay.suggestedBandsDb = bandsLevelDb(overlay.suggestion->bands);
  }
}

}  // namespace orlivo
