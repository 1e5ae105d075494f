/*
 * Turns a virtual-cabin recording into a response curve, and takes one output's own equalizer and
 * crossover back out of such a curve.
 */
#include "app/cabin/cabin_measurement.h"

#include "app/filters/response_state.h"

namespace orlivo {

GridCurve measureInCabin(const VirtualCabin& cabin, const Tuning& tuning, const std::string& seat,
                         const std::vector<int>& outputs, const TestSignal& signal) {
  return signal.analyse(cabin.record(tuning, seat, outputs, signal.played(), signal.sampleRate()));
}

GridCurve withoutOutputFilters(const GridCurve& measured, const ModeModel& mode, int output) {
  ResponseState chart;
  chart.initFilters(mode, output);
  std::vector<double> drawn;
  drawn.reserve(GridCurve::kPointCount);
  for (const FrequencyLevel& point : chart.freqGainPairs()) {
    // Negated so that adding it cancels the filter: a point drawn at +3 dB adds -3 dB.
    drawn.push_back(-point.levelDb);
  }
  return measured.plus(drawn);
}

}  // namespace orlivo
