#include "simulator/processor_layout.h"

#include <cmath>

namespace orlivo {

namespace {

constexpr int kQuarterDb = 25;  // 1/100 dB per step of the processor's level bytes
constexpr int kAbsentInput = 255;

int toQuarterDb(int hundredths) {
  return static_cast<int>(std::lround(static_cast<double>(hundredths) / kQuarterDb));
}

void writeBandMask(ByteWriter& out, const std::array<EqualizerModel, kBandCount>& bands) {
  std::uint64_t mask = 0;
  for (int i = 0; i < kBandCount; ++i) {
    if (bands[i].active != 0) {
      mask |= std::uint64_t{1} << i;
    }
  }
  out.u8(static_cast<int>(mask >> 32)).u32(static_cast<std::uint32_t>(mask & 0xFFFFFFFFu));
}

void readBandMask(ByteReader& in, std::array<EqualizerModel, kBandCount>& bands) {
  std::uint64_t mask = std::uint64_t{in.u8("band mask")} << 32;
  mask |= in.u32("band mask");
  for (int i = 0; i < kBandCount; ++i) {
    bands[i].active = static_cast<int>((mask >> i) & 1u);
  }
}

}  // namespace

std::uint8_t ProcessorLayout::checksum(ByteView bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) {
    sum += b;
  }
  return static_cast<std::uint8_t>(sum & 0xFF);
}

Bytes ProcessorLayout::deviceFrame(int code, ByteView payload) {
  ByteWriter out(payload.size() + 4);
  out.u8(kDeviceStart).u8(code).u8(static_cast<int>(payload.size())).bytes(payload);
  out.u8(checksum(payload));
  return out.take();
}

Bytes ProcessorLayout::v2Frame(ByteView payload) {
  ByteWriter out(payload.size() + 5);
  out.u8(kV2Start).u16(static_cast<int>(payload.size() + 1));
  out.u8(checksum(out.data()));
  out.bytes(payload).u8(checksum(payload));
  return out.take();
}

void ProcessorLayout::writeRoutes(ByteWriter& out, std::span<const RouteRow> routes,
                                  std::span<const InputModel> inputs) {
  for (std::size_t r = 0; r < routes.size(); ++r) {
    for (int percentage : routes[r]) {
      if (inputs[r].unavailable != 0) {
        out.u8(kAbsentInput);
      } else {
        out.u8((percentage & 0x7F) | (inputs[r].phase != 0 ? 0x80 : 0));
      }
    }
  }
}

void ProcessorLayout::readRoutes(ByteReader& in, std::span<RouteRow> routes,
                                 std::span<InputModel> inputs) {
  for (std::size_t r = 0; r < routes.size(); ++r) {
    for (int& percentage : routes[r]) {
      int b = in.u8("route");
      bool absent = b == kAbsentInput;
      percentage = absent ? 0 : (b & 0x7F);
      inputs[r].unavailable = absent ? 1 : 0;
      inputs[r].phase = !absent && (b & 0x80) != 0 ? 1 : 0;
    }
  }
}

void ProcessorLayout::writeModeBlock(ByteWriter& out, const ModeModel& mode, int number,
                                     int version) {
  out.u8(number);
  for (int v : mode.outputVolumes) {
    out.u8(toQuarterDb(v));
  }
  for (int d : mode.delays) {
    out.u16(d);
  }
  for (int p : mode.phases) {
    out.u8(p);
  }
  for (const auto& bands : mode.eqBands) {
    writeBandMask(out, bands);
  }
  for (const CrossOverModel& c : mode.crossOvers) {
    out.u16(c.highFrequency).u8(c.highSlope).u16(c.lowFrequency).u8(c.lowSlope);
  }
  for (const auto& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      out.u8(toQuarterDb(band.gain));
    }
  }
  for (const auto& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      out.u8(band.qValue);
    }
  }
  for (const auto& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      out.u16(band.frequency);
    }
  }
  for (int r : mode.reserved) {
    out.u8(r);
  }
  out.u8(mode.masterVolume).zeros(4);
  writeRoutes(out, mode.highLevelRoutes, mode.highLevelInputs);
  writeRoutes(out, mode.lowLevelRoutes, mode.lowLevelInputs);
  writeRoutes(out, mode.digitalRoutes, mode.digitalInputs);
  int flags = 0;
  for (int g = 0; g < kNoiseGateCount; ++g) {
    flags |= (mode.noiseGates[g].on != 0 ? 1 : 0) << g;
    flags |= (mode.noiseGates[g].standby ? 1 : 0) << (3 + g);
  }
  out.u8(flags);
  for (const NoiseModel& gate : mode.noiseGates) {
    out.u8(gate.value).u8(gate.time);
  }
  for (int f : mode.frequencyMix) {
    out.u8(f);
  }
  if (version != 1) {
    for (int s : mode.mixSources) {
      out.u8(s);
    }
    writeRoutes(out, mode.mixRoutes, mode.mixInputs);
  }
}

int ProcessorLayout::readModeBlock(ByteReader& in, ModeModel& mode, int version) {
  int number = in.u8("mode number");
  for (int& v : mode.outputVolumes) {
    v = in.s8("output level") * kQuarterDb;
  }
  for (int& d : mode.delays) {
    d = in.u16("delay");
  }
  for (int& p : mode.phases) {
    p = in.u8("phase");
  }
  for (auto& bands : mode.eqBands) {
    readBandMask(in, bands);
  }
  for (CrossOverModel& c : mode.crossOvers) {
    c.highFrequency = in.u16("high-pass corner");
    c.highSlope = in.s8("high-pass slope");
    c.lowFrequency = in.u16("low-pass corner");
    c.lowSlope = in.s8("low-pass slope");
  }
  for (auto& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.gain = in.s8("band gain") * kQuarterDb;
    }
  }
  for (auto& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.qValue = in.u8("band Q");
    }
  }
  for (auto& bands : mode.eqBands) {
    for (EqualizerModel& band : bands) {
      band.frequency = in.u16("band frequency");
    }
  }
  for (int& r : mode.reserved) {
    r = in.u8("reserved");
  }
  mode.masterVolume = in.s8("master level");
  in.skip(4);
  readRoutes(in, mode.highLevelRoutes, mode.highLevelInputs);
  readRoutes(in, mode.lowLevelRoutes, mode.lowLevelInputs);
  readRoutes(in, mode.digitalRoutes, mode.digitalInputs);
  int flags = in.u8("gate flags");
  for (int g = 0; g < kNoiseGateCount; ++g) {
    mode.noiseGates[g].on = (flags >> g) & 1;
    mode.noiseGates[g].standby = ((flags >> (3 + g)) & 1) != 0;
  }
  for (NoiseModel& gate : mode.noiseGates) {
    gate.value = in.s8("gate threshold");
    gate.time = in.s8("gate time");
  }
  for (int& f : mode.frequencyMix) {
    f = in.u8("frequency mix");
  }
  if (version != 1) {
    for (int& s : mode.mixSources) {
      s = in.u8("mix source");
    }
    readRoutes(in, mode.mixRoutes, mode.mixInputs);
  }
  return number;
}

void ProcessorLayout::writeDeviceValues(ByteWriter& out, const DataCenter& memory) {
  out.u8(memory.source).u8(memory.bluetoothSlave ? 1 : 0).u8(memory.savedModes);
  for (const std::string& name : memory.inputNames) {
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

Bytes ProcessorLayout::dumpPayload(const DataCenter& memory, const ProcessorSettings& settings) {
  const int version = settings.protocolVersion;
  ByteWriter out(static_cast<std::size_t>(kHeaderBytes + 6 * modeBlockBytes(version) + 325));
  out.u8(0).u8(version);
  out.u16((settings.routingEditable ? 0x0001 : 0) | (settings.channelsLinked ? 0x0004 : 0));
  out.zeros(2);
  if (settings.activation) {
    const LocalDateTime& at = *settings.activation;
    out.u16(at.year).u8(at.month).u8(at.day).u8(at.hour).u8(at.minute).u8(at.second);
  } else {
    out.zeros(7);
  }
  out.zeros(8);
  for (int m : memory.mutes) {
    out.u8(m);
  }
  if (version == 1) {
    out.zeros(16);
  } else {
    for (int mask : memory.masks) {
      out.u16(mask);
    }
  }
  out.u8(memory.eqBandCount);
  for (int p = 0; p < kOutputCount / 2; ++p) {
    out.u8(memory.eqValidNumbers[2 * p]);
  }
  for (int k = 0; k < kModeCount; ++k) {
    writeModeBlock(out, memory.modes[k], k, version);
  }
  writeDeviceValues(out, memory);
  if (version != 1) {
    int flags = 0;
    for (int n = 0; n < kReserveButtonCount; ++n) {
      flags |= (memory.reserveFlags[n] ? 1 : 0) << n;
    }
    out.u8(flags);
  }
  out.u8(memory.activeModeIndex);
  return out.take();
}

}  // namespace orlivo
