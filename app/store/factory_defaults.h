#pragma once

#include <array>
#include <initializer_list>

#include "app/store/numbering.h"

namespace orlivo {

// Default centre frequency (Hz) of each band, the same on every output.
inline constexpr std::array<int, kBandCount> kFactoryBandFrequencies = {
    20,   25,   31,   40,   50,   63,   80,   100,  125,   160,   200,   250,
    315,  400,  500,  565,  630,  715,  800,  1000, 1250,  1425,  1600,  2000,
    2500, 3150, 4000, 5000, 6300, 6800, 7300, 8000, 10000, 12500, 16000, 20000};

// Default Q x 10 of a band: 70, except 90 for bands 15, 17, 21 and 100 for bands 29, 30.
constexpr int factoryBandQValue(int band) {
  if (band == 15 || band == 17 || band == 21) {
    return 90;
  }
  if (band == 29 || band == 30) {
    return 100;
  }
  return 70;
}

// Outputs fed at 100 % by each input of a route group in the factory tuning.
struct FactoryRoute {
  int group;
  int input;
  std::initializer_list<int> outputs;
};

inline constexpr FactoryRoute kFactoryRoutes[] = {
    {kHighLevelGroup, 0, {0, 4, 6, 12, 14}},
    {kHighLevelGroup, 1, {1, 5, 7, 13, 15}},
    {kHighLevelGroup, 2, {2, 10}},
    {kHighLevelGroup, 3, {3, 11}},
    {kHighLevelGroup, 4, {8}},
    {kHighLevelGroup, 5, {9}},
    {kLowLevelGroup, 0, {0, 4, 6, 8, 12}},
    {kLowLevelGroup, 1, {1, 5, 7, 9, 13}},
    {kLowLevelGroup, 2, {2, 10, 14}},
    {kLowLevelGroup, 3, {3, 11, 15}},
    {kDigitalGroup, 0, {0, 2, 4, 6, 8, 10, 12, 14}},
    {kDigitalGroup, 1, {1, 3, 5, 7, 9, 11, 13, 15}},
    {kMixGroup, 0, {0, 6, 8, 10, 12, 14}},
    {kMixGroup, 1, {1, 7, 9, 11, 13, 15}},
    {kMixGroup, 2, {2}},
    {kMixGroup, 3, {3}},
    {kMixGroup, 4, {4}},
    {kMixGroup, 5, {5}},
};

// Default channel labels for inputs and outputs 0..15.
inline constexpr std::array<const char*, kOutputCount> kDefaultChannelLabels = {
    "1L", "1R", "2L", "2R", "3L", "3R", "4L", "4R", "5L", "5R", "6L", "6R", "7L", "7R", "8L", "8R"};

}  // namespace orlivo
