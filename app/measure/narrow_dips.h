#pragma once

#include <vector>

#include "app/measure/grid_curve.h"

namespace orlivo {

// Narrow dips of a deviation from the target (measurement minus target, unsmoothed): runs of
// points more than kDipDepthDb below the deviation's half-octave average (taken without the dips)
// whose width at half their depth is less than kMaxDipOctaves. Such dips are cancellations that a
// boost cannot fill (it only spends headroom), so the fitter neither counts them nor boosts into
// them.
class NarrowDips {
 public:
  static constexpr double kDipDepthDb = 3.0;
  static constexpr double kMaxDipOctaves = 1.0 / 6.0;

  explicit NarrowDips(const GridCurve& deviation);

  // True at the points of a narrow dip: its run, its skirts and a margin of two points.
  bool at(int i) const { return _mask[static_cast<std::size_t>(i)]; }
  bool any() const;
  // The deviation with every narrow dip bridged by a straight line between its edges.
  GridCurve bridged(const GridCurve& deviation) const;

 private:
  std::vector<bool> _mask;
};

}  // namespace orlivo
