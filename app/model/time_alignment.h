#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/store/numbering.h"

namespace orlivo {

class Delay;

// Turning the measured distance from the listening seat to each speaker into output delays: the
// nearer a speaker, the longer it waits, so every sound arrives together.
inline constexpr double kCentimetresPerMs = 34.0;  // the delay page's own conversion
inline constexpr double kDelayStepsPerMs = 50.0;   // one stored delay unit is 0.02 ms
inline constexpr int kMaxDelaySteps = 1000;        // 20 ms, the delay page's limit
inline constexpr double kMaxSeatDistanceCm = 1000.0;

// Distance per output in centimetres (one decimal counts); none = the output is not in use.
using SeatDistanceList = std::array<std::optional<double>, kOutputCount>;

struct AlignedDelay {
  bool inUse = false;
  int steps = 0;         // the stored value, 0.02 ms each
  bool limited = false;  // the distance asked for more than 20 ms
  double milliseconds() const { return steps / kDelayStepsPerMs; }
  bool operator==(const AlignedDelay&) const = default;
};

using AlignedDelayList = std::array<AlignedDelay, kOutputCount>;

// Delay of every output in use = (farthest distance - its distance) / 34 ms, rounded to the
// nearest 0.02 ms (halves up) and limited to 20 ms; the farthest speaker gets 0. Outputs not in
// use are left out (inUse false).
AlignedDelayList alignDelays(const SeatDistanceList& distancesCm);

// The outputs whose delay was limited to 20 ms, ascending.
std::vector<int> limitedOutputs(const AlignedDelayList& delays);

// Sets every output in use whose delay differs through the Delay model (one message each, with
// its coalescing); returns those outputs.
std::vector<int> applyAlignment(Delay& delay, const AlignedDelayList& delays);

// The distances last entered and which outputs are in use, kept for the run so the dialog shows
// them again; a distance stays while its output is out of use.
class SeatDistances {
 public:
  SeatDistanceList inUseList() const;

  std::array<double, kOutputCount> cm{};
  std::array<bool, kOutputCount> inUse{};
};

}  // namespace orlivo
