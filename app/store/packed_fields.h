#pragma once

#include <array>
#include <cstdint>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"
#include "app/store/mode_model.h"
#include "app/store/numbering.h"

namespace orlivo {

// Mode fields that the processor's frames and the preset files pack into bits the same way.

// The 5-byte band mask: a 40-bit number, most significant byte first (bits 39..32 first).
void writeBandMask(ByteWriter& w, std::uint64_t mask);
std::uint64_t readBandMask(ByteReader& r);

// The noise-gate flag byte: bit g = gate g on, bit 3 + g = gate g in standby (g = 0..2).
int noiseGateFlags(const std::array<NoiseModel, kNoiseGateCount>& gates);
// Sets `on` and `standby` of every gate from the flag byte; threshold and time are left alone.
void applyNoiseGateFlags(std::array<NoiseModel, kNoiseGateCount>& gates, int flags);

}  // namespace orlivo
