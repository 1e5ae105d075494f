#pragma once

namespace orlivo {

// The processor's fixed numbering, shared by every layer.
inline constexpr int kOutputCount = 16;
inline constexpr int kBandCount = 36;
inline constexpr int kModeCount = 6;
inline constexpr int kHighLevelInputCount = 16;
inline constexpr int kLowLevelInputCount = 4;
inline constexpr int kDigitalInputCount = 2;
inline constexpr int kMixSlotCount = 6;
inline constexpr int kRouteGroupCount = 4;
inline constexpr int kNoiseGateCount = 3;
inline constexpr int kMaskCount = 8;
inline constexpr int kReserveButtonCount = 3;
inline constexpr int kSourceCount = 8;
// Names are limited to this many UTF-8 bytes wherever they are entered, sent or stored.
inline constexpr int kNameBytes = 10;
// A mix slot holding this value in mixSources is empty.
inline constexpr int kEmptyMixSlot = 255;

// Route groups.
inline constexpr int kHighLevelGroup = 0;
inline constexpr int kLowLevelGroup = 1;
inline constexpr int kDigitalGroup = 2;
inline constexpr int kMixGroup = 3;

// Number of input rows of a route group (0 high-level, 1 low-level, 2 digital, 3 mix slots).
constexpr int inputCountOfGroup(int group) {
  switch (group) {
    case kLowLevelGroup:
      return kLowLevelInputCount;
    case kDigitalGroup:
      return kDigitalInputCount;
    case kMixGroup:
      return kMixSlotCount;
    default:
      return kHighLevelInputCount;
  }
}

// Output o is linked with o XOR 1 (pairs 0-1, 2-3, ..., 14-15).
constexpr int pairedOutput(int output) { return output ^ 1; }

}  // namespace orlivo

namespace orlivo {

// Filter order drawn for a crossover slope (dB per octave): 0 -> 0, -6 -> 1, -12 -> 2, -18 -> 3,
// -24/-30/-36/-48 -> 4 (the curve never falls faster than fourth order); -1 for any other value.
constexpr int filterOrderOfSlope(int slope) {
  constexpr int kSlopes[] = {0, -6, -12, -18, -24, -30, -36, -48};
  for (int i = 0; i < 8; ++i) {
    if (kSlopes[i] == slope) {
      return i < 4 ? i : 4;
    }
  }
  return -1;
}

}  // namespace orlivo
