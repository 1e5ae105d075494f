#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/filters/filters.h"
#include "app/filters/response_grid.h"
#include "app/store/mode_model.h"

namespace orlivo {

// One point of the displayed curve.
struct FrequencyLevel {
  double frequencyHz = 0.0;
  double levelDb = 0.0;

  bool operator==(const FrequencyLevel&) const = default;
};

// The equalizer page's response state: the 1024-point grid, 38 cached slots (bands 0..35, the
// high pass, the low pass) and the displayed curve of the selected output. Each slot caches its
// level in dB, so an edit recomputes one slot and then re-adds 38 levels: the curve is the sum
// of the slot levels, which equals the level of the product of their responses.
class ResponseState {
 public:
  static constexpr int kPointCount = 1024;
  static constexpr int kSlotCount = 38;
  static constexpr int kHighPassSlot = 36;
  static constexpr int kLowPassSlot = 37;

  // Ranges to draw bands and filters within. A dump or a preset may hold values the page's boxes
  // never make (a frequency of 0, a Q of 0); the page draws such a band as if limited to the boxes'
  // ranges, while the store keeps the values as they were read.
  struct DrawnRanges {
    int minHz = 0;
    int maxHz = 0;
    double minQ = 0.0;
    double maxQ = 0.0;
  };

  // Flat slots and a 0 dB curve.
  ResponseState();

  // The grid in rad/sample (zero imaginary parts), 2*pi*20/176400 .. 2*pi*20000/176400. Named
  // as the filter-design formulas name it.
  const filters::ComplexVector& W() const {  // NOLINT(readability-identifier-naming)
    return _grid.angular();
  }
  // The same grid in Hz, 20 .. 20000.
  const std::vector<double>& FREQS() const {  // NOLINT(readability-identifier-naming)
    return _grid.frequenciesHz();
  }
  // The displayed curve: 1024 points of frequency (Hz) and level (dB).
  const std::vector<FrequencyLevel>& freqGainPairs() const { return _curve; }
  // The cached level (dB) of one slot 0..37 at every grid point.
  std::vector<double> slotLevelDb(int slot) const;

  // Band 0..35 becomes the peaking filter at frequencyHz, gainDb, q; then the curve is redrawn.
  // Both gain and Q get 0.000001 added, so Q 0 still designs a (very wide) filter.
  void changePeekFilter(int band, int frequencyHz, double gainDb, double q);
  // kind "high" sets the high-pass slot, anything else the low-pass slot, to a Butterworth of
  // `order` (0 or less: flat) at frequencyHz; then the curve is redrawn.
  void changePassFilter(std::string_view kind, int order, int frequencyHz);
  // From now on draws every value within `ranges`; none (the default) draws values as they are.
  void drawWithin(std::optional<DrawnRanges> ranges) { _drawnRanges = ranges; }
  // Recomputes the curve from the cached slot levels.
  void updateResponse();
  // Every slot from output `channel` (0..15) of `mode`.
  void initFilters(const ModeModel& mode, int channel);

 private:
  double* slot(int index) { return _levels.data() + static_cast<std::size_t>(index) * kPointCount; }
  void setPeekSlot(int band, int frequencyHz, double gainDb, double q);
  int drawnFrequencyHz(int frequencyHz) const;
  double drawnQ(double q) const;
  void setPassSlot(std::string_view kind, int order, int frequencyHz);

  const filters::ResponseGrid& _grid;
  std::vector<double> _power;   // scratch: one slot's power ratio before it becomes dB
  std::vector<double> _levels;  // kSlotCount rows of kPointCount levels in dB
  std::vector<FrequencyLevel> _curve;
  std::optional<DrawnRanges> _drawnRanges;
};

}  // namespace orlivo
