/*
 * Turns the processor's state into its byte layouts and back: checksummed frames, mode blocks,
 * device values and the parameter dump. Where a layout has both a writer and a reader, they take
 * the fields in the same order and must change together, since one misplaced field shifts what
 * follows. A mode block is built from outputs, bands and routing, and dumpPayload puts the stored
 * modes between a header and the device values. The version argument decides whether the mix slots
 * are present.
 */
#include "simulator/processor_layout.h"

#include <cmath>

#include "simulator/processor_codes.h"

namespace orlivo {

namespace codes = processor_codes;

namespace {

// 1/100 dB to the processor's 0.25 dB steps, to the nearest step.
int toSteps(int hundredths) {
  // Dividing as a double keeps the fraction for lround, which rounds halves away from zero. With
  // 25 hundredths to a step, -130 gives -5.2 and so -5, which fromSteps returns as -125.
  return static_cast<int>(std::lround(static_cast<double>(hundredths) / codes::kHundredthsPerStep));
}

int fromSteps(int steps) { return steps * codes::kHundredthsPerStep; }

constexpr std::uint32_t kLow32Bits = 0xFFFFFFFFu;

}  // namespace

// Must agree with what writeModeBlock emits, since dumpPayload sizes its buffer by it. The 102
// bytes that version 1 lacks are the mix sources and mix routes.
int ProcessorLayout::modeBlockBytes(int version) {
  return version == 1 ? codes::kModeBlockBytesV1 : codes::kModeBlockBytes;
}

std::uint8_t ProcessorLayout::checksum(ByteView bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) {
    sum += b;
  }
  // Keeps the sum modulo 256: 0xF0 + 0x20 = 0x110 gives 0x10, and no bytes give 0.
  return static_cast<std::uint8_t>(sum & 0xFF);
}

Bytes ProcessorLayout::deviceFrame(int code, ByteView payload) {
  ByteWriter out(payload.size() + codes::kV1OverheadBytes);
  // The length is a single byte, so the payload must stay within 255 bytes. The checksum covers
  // the payload alone, not the code or the length.
  out.u8(codes::kDeviceStart).u8(code).u8(static_cast<int>(payload.size())).bytes(payload);
  out.u8(checksum(payload));
  return out.take();
}

Bytes ProcessorLayout::v2Frame(ByteView payload) {
  ByteWriter out(payload.size() + codes::kV2OverheadBytes + 1);
  // The length also counts the closing checksum, so 10 payload bytes are announced as 11.
  out.u8(codes::kV2Start).u16(static_cast<int>(payload.size() + 1));
  // The writer holds just the start byte and the length here, so this sum covers the header; it
  // must be taken before the payload is appended.
  out.u8(checksum(out.data()));
  out.bytes(payload).u8(checksum(payload));
  return out.take();
}

void ProcessorLayout::writeBandMask(ByteWriter& out, const Bands& bands) {
  std::uint64_t mask = 0;
  for (int i = 0; i < kBandCount; ++i) {
    if (bands[i].active != 0) {
      // The 1 is 64 bits wide because the mask reaches past bit 31, where shifting a plain int
      // would be undefined.
      mask |= std::uint64_t{1} << i;
    }
  }
  // The high byte goes first: bit 33 alone gives 0x02 here, then four zero bytes.
  out.u8(static_cast<int>(mask >> codes::kBandMaskHighShift));
  out.u32(static_cast<std::uint32_t>(mask & kLow32Bits));
}

void ProcessorLayout::readBandMask(ByteReader& in, Bands& bands) {
  std::uint64_t mask = std::uint64_t{in.u8("band mask")} << codes::kBandMaskHighShift;
  mask |= in.u32("band mask");
  for (int i = 0; i < kBandCount; ++i) {
    bands[i].active = static_cast<int>((mask >> i) & 1u);
  }
}

CrossOverModel ProcessorLayout::readCrossOver(ByteReader& in) {
  CrossOverModel c;
  c.highFrequency = in.u16("high-pass corner");
  c.highSlope = in.s8("high-pass slope");
  c.lowFrequency = in.u16("low-pass corner");
  c.lowSlope = in.s8("low-pass slope");
  return c;
}

void ProcessorLayout::writeRoutes(ByteWriter& out, std::span<const RouteRow> routes,
                                  std::span<const InputModel> inputs) {
  for (std::size_t r = 0; r < routes.size(); ++r) {
    for (int percentage : routes[r]) {
      // An unavailable input fills its whole row with the marker byte, so its percentages and
      // phase do not survive a round trip.
      if (inputs[r].unavailable != 0) {
        out.u8(codes::kAbsentInputRoute);
      } else {
        out.u8((percentage & codes::kRoutePercentMask) |
               (inputs[r].phase != 0 ? codes::kRoutePhaseBit : 0));
      }
    }
  }
}

void ProcessorLayout::readRoutes(ByteReader& in, std::span<RouteRow> routes,
                                 std::span<InputModel> inputs) {
  for (std::size_t r = 0; r < routes.size(); ++r) {
    for (int& percentage : routes[r]) {
      int b = in.u8("route");
      // The marker is tested before the byte is split, otherwise its bits would be taken for a
      // percentage and a phase.
      bool absent = b == codes::kAbsentInputRoute;
      percentage = absent ? 0 : (b & codes::kRoutePercentMask);
      inputs[r].unavailable = absent ? 1 : 0;
      inputs[r].phase = !absent && (b & codes::kRoutePhaseBit) != 0 ? 1 : 0;
    }
  }
}

void ProcessorLayout::writeOutputs(ByteWriter& out, const ModeModel& mode) {
  for (int v : mode.outputVolumes) {
    // readOutputs takes this back as a signed byte, so a level must lie within -128..127 steps,
    // which is -32 dB to +31.75 dB.
    out.u8(toSteps(v));
  }
  for (int d : mode.delays) {
    out.u16(d);
  }
  for (int p : mode.phases) {
    out.u8(p);
  }
}

void ProcessorLayout::readOutputs(ByteReader& in, ModeModel& mode) {
  for (int& v : mode.outputVolumes) {
    v = fromSteps(in.s8("output level"));
  }
  for (int& d : mode.delays) {
    d = in.u16("delay");
  }
  for (int& p : mode.phases) {
    p = in.u8("phase");
  }
}

void ProcessorLayout::writeBands(ByteWriter& out, const ModeModel& mode) {
  // Values are grouped by kind across all outputs, not band by band, so these loops cannot be
  // merged without changing the layout.
  for (const Bands& bands : mode.eqBands) {
    writeBandMask(out, bands);
  }
  for (const CrossOverModel& c : mode.crossOvers) {
    out.u16(c.highFrequency).u8(c.highSlope).u16(c.lowFrequency).u8(c.lowSlope);
  }
  for (const Bands& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      out.u8(toSteps(band.gain));
    }
  }
  for (const Bands& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      out.u8(band.qValue);
    }
  }
  for (const Bands& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      out.u16(band.frequency);
    }
  }
}

void ProcessorLayout::readBands(ByteReader& in, ModeModel& mode) {
  for (Bands& bands : mode.eqBands) {
    readBandMask(in, bands);
  }
  for (CrossOverModel& c : mode.crossOvers) {
    c = readCrossOver(in);
  }
  for (Bands& bands : mode.eqBands) {
    // Gain, Q and frequency are read for inactive bands too, because their bytes are in the block
    // whatever the mask says.
    for (EqualizerModel& band : bands) {
      band.gain = fromSteps(in.s8("band gain"));
    }
  }
  for (Bands& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.qValue = in.u8("band Q");
    }
  }
  for (Bands& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.frequency = in.u16("band frequency");
    }
  }
}

void ProcessorLayout::writeRouting(ByteWriter& out, const ModeModel& mode, int version) {
  writeRoutes(out, mode.highLevelRoutes, mode.highLevelInputs);
  writeRoutes(out, mode.lowLevelRoutes, mode.lowLevelInputs);
  writeRoutes(out, mode.digitalRoutes, mode.digitalInputs);
  writeGates(out, mode.noiseGates);
  for (int f : mode.frequencyMix) {
    out.u8(f);
  }
  // The memory file passes its format number 2 as the version, so any value but 1 must keep
  // selecting the full layout.
  if (version != 1) {
    for (int s : mode.mixSources) {
      out.u8(s);
    }
    writeRoutes(out, mode.mixRoutes, mode.mixInputs);
  }
}

void ProcessorLayout::readRouting(ByteReader& in, ModeModel& mode, int version) {
  readRoutes(in, mode.highLevelRoutes, mode.highLevelInputs);
  readRoutes(in, mode.lowLevelRoutes, mode.lowLevelInputs);
  readRoutes(in, mode.digitalRoutes, mode.digitalInputs);
  readGates(in, mode.noiseGates);
  for (int& f : mode.frequencyMix) {
    f = in.u8("frequency mix");
  }
  // With version 1 the mix fields of `mode` keep their earlier values. The version must be the one
  // the block was written with, or the next block is read from the wrong place.
  if (version != 1) {
    for (int& s : mode.mixSources) {
      s = in.u8("mix source");
    }
    readRoutes(in, mode.mixRoutes, mode.mixInputs);
  }
}

void ProcessorLayout::writeGates(ByteWriter& out, const Gates& gates) {
  int flags = 0;
  for (int g = 0; g < kNoiseGateCount; ++g) {
    // With a standby shift of 3, gate 0 on and gate 1 in standby give 1 | (1 << 4) = 0x11.
    flags |= (gates[g].on != 0 ? 1 : 0) << g;
    flags |= (gates[g].standby ? 1 : 0) << (codes::kGateStandbyShift + g);
  }
  out.u8(flags);
  for (const NoiseModel& gate : gates) {
    out.u8(gate.value).u8(gate.time);
  }
}

void ProcessorLayout::readGates(ByteReader& in, Gates& gates) {
  int flags = in.u8("gate flags");
  for (int g = 0; g < kNoiseGateCount; ++g) {
    gates[g].on = (flags >> g) & 1;
    gates[g].standby = ((flags >> (codes::kGateStandbyShift + g)) & 1) != 0;
  }
  for (NoiseModel& gate : gates) {
    gate.value = in.s8("gate threshold");
    gate.time = in.s8("gate time");
  }
}

void ProcessorLayout::writeModeBlock(ByteWriter& out, const ModeModel& mode, int number,
                                     int version) {
  out.u8(number);
  writeOutputs(out, mode);
  writeBands(out, mode);
  for (int r : mode.reserved) {
    out.u8(r);
  }
  out.u8(mode.masterVolume).zeros(codes::kModeBlockUnusedBytes);
  writeRouting(out, mode, version);
}

int ProcessorLayout::readModeBlock(ByteReader& in, ModeModel& mode, int version) {
  int number = in.u8("mode number");
  readOutputs(in, mode);
  readBands(in, mode);
  for (int& r : mode.reserved) {
    r = in.u8("reserved");
  }
  mode.masterVolume = in.s8("master level");
  in.skip(codes::kModeBlockUnusedBytes);
  readRouting(in, mode, version);
  return number;
}

void ProcessorLayout::writeDeviceValues(ByteWriter& out, const DataCenter& memory) {
  out.u8(memory.source).u8(memory.bluetoothSlave ? 1 : 0).u8(memory.savedModes);
  for (const std::string& name : memory.inputNames) {
    // A name takes the same space whatever its length: 3 + 32 * 10 = 323 bytes for the whole
    // block.
    out.nameField(name, kNameBytes);
  }
  for (const std::string& name : memory.outputNames) {
    out.nameField(name, kNameBytes);
  }
}

void ProcessorLayout::readDeviceValues(ByteReader& in, DataCenter& memory) {
  memory.source = in.u8("source");
  memory.bluetoothSlave = in.u8("Bluetooth slave") != 0;
  memory.savedModes = in.u8("saved modes");
  for (std::string& name : memory.inputNames) {
    name = in.utf8Name(kNameBytes, "input name");
  }
  for (std::string& name : memory.outputNames) {
    name = in.utf8Name(kNameBytes, "output name");
  }
}

void ProcessorLayout::writeDumpHeader(ByteWriter& out, const DataCenter& memory,
                                      const ProcessorSettings& settings) {
  const int version = settings.protocolVersion;
  out.u8(codes::kDump).u8(version);
  out.u16((settings.routingEditable ? codes::kDumpRoutingEditable : 0) |
          (settings.channelsLinked ? codes::kDumpChannelsLinked : 0));
  out.zeros(codes::kDumpUnusedFlagBytes);
  if (settings.activation) {
    const LocalDateTime& at = *settings.activation;
    out.u16(at.year).u8(at.month).u8(at.day).u8(at.hour).u8(at.minute).u8(at.second);
  } else {
    out.zeros(codes::kDumpActivationBytes);
  }
  out.zeros(codes::kDumpUnusedDateBytes);
  for (int m : memory.mutes) {
    out.u8(m);
  }
  if (version == 1) {
    out.zeros(codes::kDumpMaskBytesV1);
  } else {
    for (int mask : memory.masks) {
      out.u16(mask);
    }
  }
  out.u8(memory.eqBandCount);
  for (int p = 0; p < kOutputCount / 2; ++p) {
    // One value stands for a pair of outputs, taken from the even entry: p = 3 sends entry 6, and
    // entry 7 is not sent.
    out.u8(memory.eqValidNumbers[2 * p]);
  }
}

Bytes ProcessorLayout::dumpPayload(const DataCenter& memory, const ProcessorSettings& settings) {
  const int version = settings.protocolVersion;
  ByteWriter out(static_cast<std::size_t>(
      codes::kDumpHeaderBytes + kModeCount * modeBlockBytes(version) + codes::kDumpTailBytes));
  writeDumpHeader(out, memory, settings);
  for (int k = 0; k < kModeCount; ++k) {
    // These are the stored modes; edits held in activeMode are not part of the dump.
    writeModeBlock(out, memory.modes[k], k, version);
  }
  writeDeviceValues(out, memory);
  if (version != 1) {
    int flags = 0;
    for (int n = 0; n < kReserveButtonCount; ++n) {
      // One bit per button: flags 0 and 2 set give 1 + 4 = 5.
      flags |= (memory.reserveFlags[n] ? 1 : 0) << n;
    }
    out.u8(flags);
  }
  out.u8(memory.activeModeIndex);
  return out.take();
}

}  // namespace orlivo
