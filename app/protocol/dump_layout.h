#pragma once

#include <cstddef>

namespace orlivo {

// Sizes of the parameter dump and of the import slices that mirror it. Protocol version 1 has
// no availability masks, no mix-slot fields and no reserve-flag byte.
inline constexpr std::size_t kDumpHeaderBytes = 62;
inline constexpr std::size_t kModeBlockBytesV1 = 2916;
inline constexpr std::size_t kMixFieldBytes = 6 + 6 * 16;  // mix sources, mix-slot routing
inline constexpr std::size_t kModeBlockBytes = kModeBlockBytesV1 + kMixFieldBytes;
inline constexpr std::size_t kDumpTailBytesV1 = 3 + 2 * 16 * 10 + 1;
inline constexpr std::size_t kDumpTailBytes = kDumpTailBytesV1 + 1;  // reserve-flag byte

// A route byte of 255 in the dump: the input is not present.
inline constexpr int kUnavailableRouteByte = 255;

inline constexpr bool isVersion1(int protocolVersion) { return protocolVersion == 1; }

// Bytes of one mode block for a protocol version.
inline constexpr std::size_t modeBlockBytes(int protocolVersion) {
  return isVersion1(protocolVersion) ? kModeBlockBytesV1 : kModeBlockBytes;
}

// Payload bytes of a whole dump (code byte included) for a protocol version: 17882 or 18495.
inline constexpr std::size_t dumpPayloadBytes(int protocolVersion) {
  return kDumpHeaderBytes + 6 * modeBlockBytes(protocolVersion) +
         (isVersion1(protocolVersion) ? kDumpTailBytesV1 : kDumpTailBytes);
}

static_assert(dumpPayloadBytes(1) == 17882);
static_assert(dumpPayloadBytes(2) == 18495);

}  // namespace orlivo
