#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/log.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"

namespace orlivo {

// What the first 22 bytes of a preset file say.
struct PresetHeader {
  int version = 0;
  // eqValidNumbers when the file was written; informative only, never applied.
  std::array<int, kOutputCount> eqValidNumbers{};
};

// Which tuning a preset holds in the active mode's place.
enum class PresetContent {
  kStoredModes,  // the six stored modes, as the processor's memory keeps them
  kWhatPlays,    // the stored modes with the working copy in the active mode's place
};

// The ".tuner" preset format: six stored modes and the device-wide source, Bluetooth slave
// flag, saved-mode mask and channel names. Version 6 is written; versions 5 (no mix slots) and
// 6 are read.
class PresetCodec {
 public:
  static constexpr int kWrittenVersion = 6;
  static constexpr std::size_t kHeaderSize = 22;
  static constexpr std::size_t kBlockSizeV6 = 3610;
  static constexpr std::size_t kBlockSizeV5 = 3508;
  static constexpr std::size_t kTailSize = 323;
  static constexpr std::size_t kFileSizeV6 = kHeaderSize + kModeCount * kBlockSizeV6 + kTailSize;
  static constexpr std::size_t kFileSizeV5 = kHeaderSize + kModeCount * kBlockSizeV5 + kTailSize;

  // 0 when the bytes do not begin with "TUNER" followed by a version byte, else that byte.
  static int versionOf(ByteView bytes);
  // The header of a version 5 or 6 file; none for anything else or a short header.
  static std::optional<PresetHeader> readHeader(ByteView bytes);

  // The version 6 file of the store's stored modes and device values; with kWhatPlays the working
  // copy stands in the active mode's block, so edits not yet written are kept too.
  static Bytes encode(const DataCenter& store, PresetContent content = PresetContent::kStoredModes);

  // Reads a whole preset into `store`, all or nothing: the file is parsed into a copy of the
  // store, which replaces it only when every byte was valid; the working copy then becomes a
  // copy of the loaded mode in the previously active slot. requiredVersion 0 accepts 5 and 6.
  // eqValidNumbers, masks, mutes, solos, reserve buttons and `unavailable` flags are kept.
  // Diagnostic lines go to `log` when one is given.
  static Status decode(ByteView bytes, DataCenter& store, int requiredVersion = 0,
                       const Logger* log = nullptr);
};

}  // namespace orlivo
