#pragma once

#include <string>
#include <vector>

#include "app/filters/response_state.h"

namespace orlivo {

// A point of a response picture as fractions of the plot area: x from 0 (20 Hz) to 1 (20 kHz)
// on a logarithmic axis, y from 0 (top) to 1 (bottom).
struct ChartPoint {
  double x = 0.0;
  double y = 0.0;
};

// The axes of a response picture, shared by every way the report is drawn so the PDF and the
// HTML show the same pictures.
class ChartScale {
 public:
  static constexpr double kSpanDb = 48.0;
  static constexpr double kGridDb = 6.0;

  // A 48 dB window whose top is the curve's highest level rounded up to 6 dB, at least +12 dB;
  // levels below the window are drawn on its bottom edge.
  static ChartScale forCurve(const std::vector<FrequencyLevel>& curve);

  double topDb() const { return _topDb; }
  double bottomDb() const { return _topDb - kSpanDb; }
  double x(double frequencyHz) const;
  double y(double levelDb) const;
  // The frequencies (Hz) that get a grid line and a label.
  static const std::vector<int>& frequencyTicks();
  // "20", "500", "1k", "20k".
  static std::string frequencyLabel(int frequencyHz);
  // The levels (dB) that get a grid line, top to bottom, every 6 dB.
  std::vector<double> levelTicks() const;
  // The curve as fractions of the plot area, every point of it.
  std::vector<ChartPoint> points(const std::vector<FrequencyLevel>& curve) const;

 private:
  explicit ChartScale(double topDb) : _topDb(topDb) {}
  double _topDb;
};

}  // namespace orlivo
