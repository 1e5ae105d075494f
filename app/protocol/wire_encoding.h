#pragma once

#include <cstdint>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"

namespace orlivo {

// The 5-byte band mask: a 40-bit number, most significant byte first (bits 39..32 first).
inline void writeBandMask(ByteWriter& w, std::uint64_t mask) {
  w.u8(static_cast<int>((mask >> 32) & 0xFF));
  w.u32(static_cast<std::uint32_t>(mask & 0xFFFFFFFFu));
}

inline std::uint64_t readBandMask(ByteReader& r) {
  std::uint64_t high = r.u8("band mask");
  return (high << 32) | r.u32("band mask");
}

// Levels travel to and from the processor in 0.25 dB steps; the store keeps 1/100 dB.
// Rounded to the nearest step, halves away from zero (import slices).
inline int hundredthsToQuarterStepsRounded(int hundredths) {
  int magnitude = hundredths < 0 ? -hundredths : hundredths;
  int steps = (magnitude * 2 + 25) / 50;
  return hundredths < 0 ? -steps : steps;
}

}  // namespace orlivo
