/*
 * Packs and unpacks the band mask and the noise-gate flag byte; each writer has a reader using the
 * same bit layout, so the two must change together.
 */
#include "app/store/packed_fields.h"

namespace orlivo {

namespace {
constexpr int kStandbyShift = 3;
}  // namespace

void writeBandMask(ByteWriter& w, std::uint64_t mask) {
  w.u8(static_cast<int>((mask >> 32) & 0xFF));
  w.u32(static_cast<std::uint32_t>(mask & 0xFFFFFFFFu));
}

std::uint64_t readBandMask(ByteReader& r) {
  // The high byte is read in its own statement because the operands of | have no guaranteed order,
  // and the stream must yield it first.
  std::uint64_t high = r.u8("band mask");
  return (high << 32) | r.u32("band mask");
}

int noiseGateFlags(const std::array<NoiseModel, kNoiseGateCount>& gates) {
  int flags = 0;
  for (int g = 0; g < kNoiseGateCount; ++g) {
    // Gate 0 on and gate 2 in standby give 1 | 1 << 5 = 33.
    flags |= (gates[g].on != 0 ? 1 : 0) << g;
    flags |= (gates[g].standby ? 1 : 0) << (kStandbyShift + g);
  }
  return flags;
}

void applyNoiseGateFlags(std::array<NoiseModel, kNoiseGateCount>& gates, int flags) {
  for (int g = 0; g < kNoiseGateCount; ++g) {
    gates[g].on = (flags >> g) & 1;
    gates[g].standby = ((flags >> (kStandbyShift + g)) & 1) != 0;
  }
}

}  // namespace orlivo
