#pragma once

#include <array>
#include <span>
#include <vector>

namespace orlivo {

// One peaking band as the chart evaluates it (centre Hz, gain dB, Q).
struct PeakBand {
  double frequencyHz = 1000.0;
  double gainDb = 0.0;
  double q = 1.0;

  bool operator==(const PeakBand&) const = default;
};

// A chosen subset of the response grid's points with what a biquad needs at each, so a band's
// level and its derivatives are evaluated where an error is counted and nowhere else.
class BandLevels {
 public:
  // The grid points `indices` (0..1023).
  explicit BandLevels(std::vector<int> indices);

  std::size_t size() const { return _indices.size(); }
  const std::vector<int>& indices() const { return _indices; }

  // The band's level in dB at every chosen point (the chart's peaking biquad, its small offsets
  // on gain and Q included) into out.
  void levelDb(const PeakBand& band, std::span<double> out) const;
  // The band's level and its derivatives with respect to log(frequency), gain (dB) and log(Q)
  // at every chosen point.
  void levelAndSlopes(const PeakBand& band, std::span<double> level,
                      const std::array<std::span<double>, 3>& slopes) const;

 private:
  std::vector<int> _indices;
  std::vector<double> _cos1, _sin1, _cos2, _sin2;
  mutable std::vector<double> _power;
};

// The chart's level of a whole set of bands at all 1024 grid points.
std::vector<double> bandsLevelDb(std::span<const PeakBand> bands);

}  // namespace orlivo
