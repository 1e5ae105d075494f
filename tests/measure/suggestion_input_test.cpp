/*
 * Checks how the user's choices are turned into a request for the fitting step. The bands to set
 * are the usable ones minus those kept, and the counted range is the asked range narrowed by the
 * high-pass and low-pass corners. Smoothing and limits pass through unchanged.
 */
#include "app/measure/suggestion_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orlivo {
namespace {

// Which bands a suggestion may set and over which range its error counts.
struct RequestCase {
  const char* name;
  std::vector<int> usable;
  std::set<int> kept;
  double lowHz;
  double highHz;
  // Empty means no filter on that side, so the asked limit stands.
  std::optional<double> highPassHz;
  std::optional<double> lowPassHz;
  std::vector<int> free;
  // The higher of the two low limits and the lower of the two high ones: 20 to 20000 Hz with
  // corners at 80 and 3000 counts 80 to 3000.
  double countedLowHz;
  double countedHighHz;
};

class FitRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(FitRequests, FreeTheUsableBandsNotKeptWithinThePassBand) {
  const RequestCase& c = GetParam();
  SuggestionInput input;
  // Band 35 is in no case's expected list, so a leftover would show.
  input.fit.freeBands = {35};  // made anew, never taken over
  input.usableBands = c.usable;
  input.keptBands = c.kept;
  input.fit.lowHz = c.lowHz;
  input.fit.highHz = c.highHz;
  input.highPassHz = c.highPassHz;
  input.lowPassHz = c.lowPassHz;
  input.fit.smoothing = Smoothing::kTwelfth;
  input.fit.limits.maxBoostDb = 3.0;
  const FitRequest request = fitRequestOf(input);
  EXPECT_EQ(request.freeBands, c.free);
  EXPECT_DOUBLE_EQ(request.lowHz, c.countedLowHz);
  EXPECT_DOUBLE_EQ(request.highHz, c.countedHighHz);
  EXPECT_EQ(request.smoothing, Smoothing::kTwelfth);
  EXPECT_DOUBLE_EQ(request.limits.maxBoostDb, 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRequests,
    ::testing::Values(
        RequestCase{"AllUsable", {0, 1, 2, 3}, {}, 20, 20000, {}, {}, {0, 1, 2, 3}, 20, 20000},
        RequestCase{"KeptLeftOut", {0, 1, 2, 3}, {1, 3}, 20, 20000, {}, {}, {0, 2}, 20, 20000},
        RequestCase{"KeptButNotUsable", {0, 2}, {1}, 20, 20000, {}, {}, {0, 2}, 20, 20000},
        RequestCase{"PassBandInsideTheRange", {0}, {}, 20, 20000, 80.0, 3000.0, {0}, 80, 3000},
        // A filter beyond the asked range does not widen it.
        RequestCase{"PassBandOutsideTheRange", {0}, {}, 50, 15000, 30.0, 18000.0, {0}, 50, 15000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlivo
