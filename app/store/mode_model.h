#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/store/numbering.h"

namespace orlivo {

// One equalizer band of one output.
struct EqualizerModel {
  int active = 0;     // 0/1: band in use (counts against eqValidNumbers)
  int gain = 0;       // 1/100 dB, fits a signed 16-bit number
  int frequency = 0;  // centre frequency in Hz, fits an unsigned 16-bit number
  int qValue = 0;     // Q x 10, 0..255

  bool operator==(const EqualizerModel&) const = default;
};

// One output's high-pass and low-pass filters. Slopes are dB per octave:
// 0, -6, -12, -18, -24, -30, -36 or -48 (0 = no filter).
struct CrossOverModel {
  int highFrequency = 20;
  int highSlope = 0;
  int lowFrequency = 20000;
  int lowSlope = 0;

  bool operator==(const CrossOverModel&) const = default;
};

// One routing input (a row of a routing matrix).
struct InputModel {
  int phase = 0;        // 1 = inverted before mixing
  int unavailable = 0;  // 1 = the processor reported the input as absent

  bool operator==(const InputModel&) const = default;
};

// One noise gate.
struct NoiseModel {
  int on = 0;
  int value = -65;  // threshold in dB
  int time = 10;    // seconds
  bool standby = false;

  bool operator==(const NoiseModel&) const = default;
};

using RouteRow = std::array<int, kOutputCount>;  // percentage 0..100 per output

// One complete tuning: every level, delay, polarity, equalizer band, crossover, routing matrix,
// noise gate and the frequency mix of one memory slot. A value type: copies are deep.
class ModeModel {
 public:
  // A mode with every factory default.
  ModeModel();

  // A deep copy of m (every list and record its own).
  static ModeModel from(const ModeModel& m) { return m; }

  // The routing matrix and the input list of a route group (any other group number means 0).
  std::span<RouteRow> routes(int group);
  std::span<const RouteRow> routes(int group) const;
  std::span<InputModel> inputs(int group);
  std::span<const InputModel> inputs(int group) const;

  bool operator==(const ModeModel&) const = default;

  std::array<int, kOutputCount> outputVolumes{};  // 1/100 dB
  std::array<int, kOutputCount> delays{};         // steps of 0.02 ms, 0..1000
  std::array<int, kOutputCount> phases{};         // 0 normal, 1 inverted
  std::array<std::array<EqualizerModel, kBandCount>, kOutputCount> eqBands{};
  std::array<CrossOverModel, kOutputCount> crossOvers{};
  std::array<int, 4> reserved{};
  int masterVolume = 0;  // dB
  std::array<RouteRow, kHighLevelInputCount> highLevelRoutes{};
  std::array<InputModel, kHighLevelInputCount> highLevelInputs{};
  std::array<RouteRow, kLowLevelInputCount> lowLevelRoutes{};
  std::array<InputModel, kLowLevelInputCount> lowLevelInputs{};
  std::array<RouteRow, kDigitalInputCount> digitalRoutes{};
  std::array<InputModel, kDigitalInputCount> digitalInputs{};
  std::array<int, kMixSlotCount> mixSources{};  // high-level input per slot, 255 = empty
  std::array<RouteRow, kMixSlotCount> mixRoutes{};
  std::array<InputModel, kMixSlotCount> mixInputs{};
  std::array<NoiseModel, kNoiseGateCount> noiseGates{};
  std::array<int, 3> frequencyMix{};  // on 0/1, front level, rear level (255 = set from mixing)
};

}  // namespace orlivo

namespace orlivo {

// The 40-bit in-use mask of one output's bands: bit i = band i active (bits 36..39 zero).
std::uint64_t bandMaskOf(const std::array<EqualizerModel, kBandCount>& bands);
// Sets every band's `active` from bit i of the mask.
void applyBandMask(std::array<EqualizerModel, kBandCount>& bands, std::uint64_t mask);
// Writes a band's gain (1/100 dB) the way a gain edit does: a gain of 0 takes the band out of
// use; any other gain puts it in use while fewer than `bandLimit` bands are, else it keeps its
// gain but stays out of use.
void applyBandGain(std::array<EqualizerModel, kBandCount>& bands, int band, int gain,
                   int bandLimit);

// A routing byte as the processor and the files carry it: bits 0..6 percentage, bit 7 phase.
constexpr int routeByte(int percentage, int phase) {
  return (percentage & 0x7F) | (phase >= 1 ? 0x80 : 0);
}

}  // namespace orlivo
