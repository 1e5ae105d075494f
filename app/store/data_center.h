#pragma once

#include <array>
#include <string>

#include "app/store/mode_model.h"
#include "app/store/numbering.h"

namespace orlivo {

// The single store of every tuning value: six stored modes, the working copy the user edits
// (`activeMode`) and the device-wide values. A value type, so a reader can fill a scratch copy
// and apply it only when everything was read.
class DataCenter {
 public:
  // Makes a copy of stored mode `index` (0..5) the working copy. With save, the working copy is
  // first stored back into its own slot. Sends nothing and notifies nobody.
  void selectMode(int index, bool save = false);
  // Stores a copy of the working copy into mode `index` (0..5); the active index is unchanged.
  void saveModeTo(int index);
  // Factory defaults for every mode and the working copy; source 0, all outputs playing, mode 0.
  // Names, masks, band counts, solos, reserve buttons, Bluetooth slave and savedModes stay.
  void reset();

  // True when the working copy equals the stored mode it belongs to (modes[activeModeIndex]), so
  // the processor's memory keeps what it plays. Compared, not counted: edits undone back to the
  // stored values leave it written. Only the mode is compared; the device-wide values (names,
  // source, mutes) are no part of a memory mode.
  bool activeModeWritten() const;

  bool operator==(const DataCenter&) const = default;

  std::array<ModeModel, kModeCount> modes{};
  ModeModel activeMode{};
  int activeModeIndex = 0;
  // Availability masks, bit i = channel i present: [0] high-level inputs, [1] outputs,
  // [2] low-level inputs, [3] digital inputs, [4] mix slots, [5] input sources.
  std::array<int, kMaskCount> masks = filled<kMaskCount>(0xFFFF);
  // Per output, the largest number of equalizer bands in use at once.
  std::array<int, kOutputCount> eqValidNumbers = filled<kOutputCount>(kBandCount);
  int eqBandCount = kBandCount;  // 31 = bands 1, 8, 15, 29, 30 are not available
  std::array<std::string, kOutputCount> inputNames{};
  std::array<std::string, kOutputCount> outputNames{};
  std::array<bool, kOutputCount> solos{};
  std::array<int, kOutputCount> mutes{};  // 1 muted, 0 playing
  std::array<bool, kReserveButtonCount> reserveFlags{};
  std::array<std::string, kReserveButtonCount> reserveButtons{};
  int source = 0;  // 0..7
  bool bluetoothSlave = false;
  // Bit m = mode m holds a stored tuning. Mode 1 holds the factory tuning from the start, so the
  // application is usable before any processor has been seen.
  int savedModes = 0x01;

 private:
  template <std::size_t N>
  static constexpr std::array<int, N> filled(int value) {
    std::array<int, N> a{};
    a.fill(value);
    return a;
  }
};

}  // namespace orlivo
