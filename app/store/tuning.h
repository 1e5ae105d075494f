#pragma once

#include <array>
#include <string>

#include "app/store/mode_model.h"
#include "app/store/numbering.h"

namespace orlivo {

class DataCenter;

// Everything the user edits live: the working copy and the device-wide values that the feature
// models and the device model write (names, mutes and solos, source, Bluetooth slave). Two of
// these describe two states of the processor; the difference between them is what has to be sent
// to move it from one to the other. A value type.
struct Tuning {
  // The edited values as the store holds them now.
  static Tuning of(const DataCenter& store);
  // Writes these values into the store; the stored modes and everything the processor reported
  // (masks, band limits, reserve buttons) stay.
  void applyTo(DataCenter& store) const;
  // True when the store holds exactly these values (compared in place, nothing copied).
  bool matches(const DataCenter& store) const;

  bool operator==(const Tuning&) const = default;

  ModeModel mode;
  std::array<std::string, kOutputCount> inputNames{};
  std::array<std::string, kOutputCount> outputNames{};
  std::array<int, kOutputCount> mutes{};
  std::array<bool, kOutputCount> solos{};
  int source = 0;
  bool bluetoothSlave = false;
};

}  // namespace orlivo
