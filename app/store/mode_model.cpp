/*
 * Builds the factory tuning, finds the arrays of a route group, and converts or updates the in-use
 * flags of equalizer bands.
 */
#include "app/store/mode_model.h"

#include <algorithm>

#include "app/store/factory_defaults.h"

namespace orlivo {

ModeModel::ModeModel() {
  for (auto& bands : eqBands) {
    for (int b = 0; b < kBandCount; ++b) {
      bands[b] = EqualizerModel{0, 0, kFactoryBandFrequencies[b], factoryBandQValue(b)};
    }
  }
  for (const FactoryRoute& route : kFactoryRoutes) {
    for (int output : route.outputs) {
      // Writes through the span into this mode's own matrix; outputs a route does not list keep
      // the 0 from the member initialisers.
      routes(route.group)[route.input][output] = 100;
    }
  }
  // Each slot starts with the high-level input of its own number, so no slot begins empty.
  for (int slot = 0; slot < kMixSlotCount; ++slot) {
    mixSources[slot] = slot;
  }
  frequencyMix = {0, 50, 50};
}

std::span<RouteRow> ModeModel::routes(int group) {
  switch (group) {
    case kLowLevelGroup:
      return lowLevelRoutes;
    case kDigitalGroup:
      return digitalRoutes;
    case kMixGroup:
      return mixRoutes;
    default:
      return highLevelRoutes;
  }
}

std::span<const RouteRow> ModeModel::routes(int group) const {
  // The other overload only picks an array and changes nothing, and the result is read-only again.
  return const_cast<ModeModel*>(this)->routes(group);
}

std::span<InputModel> ModeModel::inputs(int group) {
  switch (group) {
    case kLowLevelGroup:
      return lowLevelInputs;
    case kDigitalGroup:
      return digitalInputs;
    case kMixGroup:
      return mixInputs;
    default:
      return highLevelInputs;
  }
}

std::span<const InputModel> ModeModel::inputs(int group) const {
  return const_cast<ModeModel*>(this)->inputs(group);
}

}  // namespace orlivo

namespace orlivo {

std::uint64_t bandMaskOf(const std::array<EqualizerModel, kBandCount>& bands) {
  std::uint64_t mask = 0;
  for (int i = 0; i < kBandCount; ++i) {
    if (bands[i].active != 0) {
      // The one is 64 bits wide because bands run up to 35, past the width of a 32-bit integer.
      mask |= std::uint64_t{1} << i;
    }
  }
  return mask;
}

void applyBandMask(std::array<EqualizerModel, kBandCount>& bands, std::uint64_t mask) {
  for (int i = 0; i < kBandCount; ++i) {
    // Bits above the last band are ignored.
    bands[i].active = static_cast<int>((mask >> i) & 1U);
  }
}

void applyBandGain(std::array<EqualizerModel, kBandCount>& bands, int band, int gain,
                   int bandLimit) {
  EqualizerModel& target = bands[band];
  target.gain = gain;
  if (gain == 0) {
    target.active = 0;
    return;
  }
  // The count includes the target if it is already in use. With a limit of 10 and 10 in use, such
  // a band skips the assignment below and stays in use, while an idle one stays idle.
  auto inUse = std::count_if(bands.begin(), bands.end(),
                             [](const EqualizerModel& b) { return b.active == 1; });
  if (inUse < bandLimit) {
    target.active = 1;
  }
}

}  // namespace orlivo
