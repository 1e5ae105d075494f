#include "app/model/time_alignment.h"

#include <algorithm>
#include <cmath>

#include "app/model/delay.h"
#include "app/platform/app_context.h"

namespace orlivo {

namespace {

// Distances are kept in tenths of a centimetre so the rounding boundaries are exact: one step is
// 0.68 cm = 6.8 tenths, so steps = tenths / 6.8 = tenths x 10 / 68, rounded half up.
long long tenthsOf(double cm) { return std::llround(cm * 10.0); }

int stepsForTenths(long long tenths) { return static_cast<int>((tenths * 10 + 34) / 68); }

}  // namespace

AlignedDelayList alignDelays(const SeatDistanceList& distancesCm) {
  AlignedDelayList result{};
  long long farthest = 0;
  for (const std::optional<double>& d : distancesCm) {
    if (d) {
      farthest = std::max(farthest, tenthsOf(*d));
    }
  }
  for (std::size_t o = 0; o < distancesCm.size(); ++o) {
    if (!distancesCm[o]) {
      continue;
    }
    int steps = stepsForTenths(farthest - tenthsOf(*distancesCm[o]));
    result[o] = {true, std::min(steps, kMaxDelaySteps), steps > kMaxDelaySteps};
  }
  return result;
}

std::vector<int> limitedOutputs(const AlignedDelayList& delays) {
  std::vector<int> outputs;
  for (int o = 0; o < kOutputCount; ++o) {
    if (delays[o].limited) {
      outputs.push_back(o);
    }
  }
  return outputs;
}

std::vector<int> applyAlignment(Delay& delay, const AlignedDelayList& delays) {
  std::vector<int> changed;
  for (int o = 0; o < kOutputCount; ++o) {
    // Delay keeps hundredths of its own unit: steps / 100 stores exactly `steps`.
    const double value = delays[o].steps / 100.0;
    if (delays[o].inUse && std::lround(delay.get(o) * 100.0) != delays[o].steps) {
      delay.set({o}, value);
      changed.push_back(o);
    }
  }
  return changed;
}

SeatDistanceList SeatDistances::inUseList() const {
  SeatDistanceList list{};
  for (int o = 0; o < kOutputCount; ++o) {
    if (inUse[o]) {
      list[o] = cm[o];
    }
  }
  return list;
}

}  // namespace orlivo
