#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/clock.h"
#include "app/store/numbering.h"

namespace orlivo {

// What the virtual processor reports about itself and how it behaves: its connection password,
// protocol version, identity, availability masks and reserve-button names.
struct ProcessorSettings {
  // The documented demo password (six digits, entered as text by the user).
  static constexpr std::uint32_t kDefaultPassword = 123456;

  std::uint32_t password = kDefaultPassword;
  int protocolVersion = 2;             // 1 or 2: decides the dump and import layouts
  std::string model = "OV-DSP16";      // at most 10 bytes
  std::string firmware = "SIM-1.0.0";  // at most 16 bytes
  std::optional<LocalDateTime> activation = LocalDateTime{2024, 1, 18, 9, 30, 0};
  bool routingEditable = true;
  bool channelsLinked = false;
  std::array<int, kMaskCount> masks = {0xFFFF, 0xFFFF, 0x000F, 0x0003,
                                       0x003F, 0x00FF, 0x0000, 0x0000};
  int eqBandCount = kBandCount;
  std::array<int, kOutputCount / 2> eqValidNumbers = {36, 36, 36, 36, 36, 36, 36, 36};
  std::array<std::string, kReserveButtonCount> reserveButtonNames = {"LOUDNESS", "", ""};
  // Where the processor keeps its memory between runs; empty = nothing is kept.
  std::string stateFile;

  // Reads "--simulator-password N", "--simulator-protocol 1|2" and "--simulator-state PATH"
  // (also in the "--option=value" form). Invalid values are reported in `problems` and ignored.
  static ProcessorSettings fromArguments(const std::vector<std::string>& arguments,
                                         std::vector<std::string>* problems = nullptr);
};

}  // namespace orlivo
