/*
 * Writes a store and device state as the bytes of a parameter dump, and makes varied stores to
 * fill it with. The constructor does all the encoding: it sizes a zeroed buffer for the protocol
 * version, then writes the header, one block per mode and the tail at fixed offsets. What is not
 * written therefore stays zero. frame() wraps the finished payload with length and checksums.
 * variedStore keeps to values the byte format can carry, so that they survive the encoding.
 */
#include "tests/support/dump_builder.h"

#include <algorithm>

#include "app/protocol/message.h"

namespace orlivo::testkit {

namespace {

// Absolute offsets of the dump layout.
constexpr std::size_t kHeader = 62;
constexpr std::size_t kBlockV1 = 2916;
// Larger than version 1 by 102 bytes: 6 mix sources and 6 mix rows of 16 outputs.
constexpr std::size_t kBlockV2 = 3018;

// The low seven bits hold the percentage and the top bit the phase, so 80 with inverted phase
// becomes 208. Percentages up to 100 reach at most 228, which keeps 255 free to mark an
// unavailable input.
int routeByteOf(int percentage, const InputModel& input) {
  return input.unavailable != 0 ? 255 : percentage + (input.phase != 0 ? 128 : 0);
}

}  // namespace

DumpBuilder::DumpBuilder(const DataCenter& store, const DeviceState& state)
    : _version(state.protocolVersion) {
  // The version must already be set, because tailOffset depends on it. Version 1 gives 62 + 6 *
  // 2916 + 324 = 17882 bytes, version 2 gives 62 + 6 * 3018 + 325 = 18495.
  _bytes.assign(tailOffset() + (_version == 1 ? 324 : 325), 0);
  writeHeader(store, state);
  for (int k = 0; k < kModeCount; ++k) {
    writeMode(modeOffset(k), k, store.modes[k]);
  }
  writeTail(store);
}

Bytes DumpBuilder::frame() const {
  // Counts the payload and its checksum: 18495 bytes give 18496, sent as 48 40 in hex.
  std::size_t l = _bytes.size() + 1;
  Bytes out{0xFA, static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l)};
  out.push_back(Message::checksum(out));
  out.insert(out.end(), _bytes.begin(), _bytes.end());
  out.push_back(Message::checksum(_bytes));
  return out;
}

std::size_t DumpBuilder::modeOffset(int mode) const {
  return kHeader + static_cast<std::size_t>(mode) * (_version == 1 ? kBlockV1 : kBlockV2);
}

std::size_t DumpBuilder::tailOffset() const { return modeOffset(6); }

void DumpBuilder::put(std::size_t at, int value) {
  // Masking keeps the two's complement byte of a negative value, so -12 is stored as 244. An
  // offset past the buffer throws instead of writing outside it.
  _bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
}

void DumpBuilder::putWord(std::size_t at, int value) {
  // High byte first: 1000 becomes 3 and 232. put drops the bits above the low byte.
  put(at, value >> 8);
  put(at + 1, value);
}

void DumpBuilder::writeHeader(const DataCenter& store, const DeviceState& state) {
  put(0, 0);
  put(1, _version);
  putWord(2, (state.routingEditable ? 1 : 0) | (state.channelsLinked ? 4 : 0));
  // Without an activation time, bytes 6 to 12 stay zero.
  if (state.activationTime) {
    const LocalDateTime& t = *state.activationTime;
    putWord(6, t.year);
    int fields[] = {t.month, t.day, t.hour, t.minute, t.second};
    for (int i = 0; i < 5; ++i) {
      put(8 + i, fields[i]);
    }
  }
  for (int o = 0; o < 16; ++o) {
    put(21 + o, store.mutes[o]);
  }
  if (_version != 1) {
    for (int m = 0; m < 8; ++m) {
      putWord(37 + 2 * m, store.masks[m]);
    }
  }
  put(53, store.eqBandCount);
  for (int p = 0; p < 8; ++p) {
    // One byte serves two outputs and is taken from the even one, which is why variedStore gives
    // both outputs of a pair the same number.
    put(54 + p, store.eqValidNumbers[2 * p]);
  }
}

void DumpBuilder::writeMode(std::size_t base, int k, const ModeModel& mode) {
  put(base, k);
  for (int o = 0; o < 16; ++o) {
    // Levels travel in steps of 25, so -500 is sent as -20, the byte 236.
    put(base + 1 + o, mode.outputVolumes[o] / 25);
    putWord(base + 17 + 2 * o, mode.delays[o]);
    put(base + 49 + o, mode.phases[o]);
    std::uint64_t mask = 0;
    for (int i = 0; i < 36; ++i) {
      const EqualizerModel& band = mode.eqBands[o][i];
      // Widened to 64 bits before the shift because there are 36 bands; active has to be 0 or 1 or
      // it would spill into the next band's bit.
      mask |= static_cast<std::uint64_t>(band.active) << i;
      // Bands are numbered across all outputs. Gain and Q take one byte per cell and frequency
      // two, so the three tables start 576 bytes apart and the last one ends at 2545.
      std::size_t cell = static_cast<std::size_t>(36 * o + i);
      put(base + 241 + cell, band.gain / 25);
      put(base + 817 + cell, band.qValue);
      putWord(base + 1393 + 2 * cell, band.frequency);
    }
    for (int b = 0; b < 5; ++b) {
      // Five bytes, highest first: byte 0 carries bands 32 to 35 and byte 4 bands 0 to 7. Band 35
      // alone gives 8 in byte 0.
      put(base + 65 + 5 * o + b, static_cast<int>(mask >> (8 * (4 - b))));
    }
    const CrossOverModel& x = mode.crossOvers[o];
    putWord(base + 145 + 6 * o, x.highFrequency);
    put(base + 147 + 6 * o, x.highSlope);
    putWord(base + 148 + 6 * o, x.lowFrequency);
    put(base + 150 + 6 * o, x.lowSlope);
  }
  for (int j = 0; j < 4; ++j) {
    put(base + 2545 + j, mode.reserved[j]);
  }
  put(base + 2549, mode.masterVolume);
  // The three tables begin 256 and 64 bytes apart, with 32 bytes left for the last one before the
  // gate flags at 2906.
  writeRoutes(base + 2554, mode.highLevelRoutes, mode.highLevelInputs);
  writeRoutes(base + 2810, mode.lowLevelRoutes, mode.lowLevelInputs);
  writeRoutes(base + 2874, mode.digitalRoutes, mode.digitalInputs);
  int flags = 0;
  for (int g = 0; g < 3; ++g) {
    flags |= mode.noiseGates[g].on << g;
    // The on bits take positions 0 to 2 and the standby bits 3 to 5; gate 2 with both set gives 4
    // + 32 = 36.
    flags |= (mode.noiseGates[g].standby ? 8 : 0) << g;
    put(base + 2907 + 2 * g, mode.noiseGates[g].value);
    put(base + 2908 + 2 * g, mode.noiseGates[g].time);
  }
  put(base + 2906, flags);
  for (int j = 0; j < 3; ++j) {
    put(base + 2913 + j, mode.frequencyMix[j]);
  }
  if (_version != 1) {
    for (int s = 0; s < 6; ++s) {
      put(base + 2916 + s, mode.mixSources[s]);
    }
    writeRoutes(base + 2922, mode.mixRoutes, mode.mixInputs);
  }
}

void DumpBuilder::writeRoutes(std::size_t at, std::span<const RouteRow> rows,
                              std::span<const InputModel> inputs) {
  // Walks the rows, so inputs needs at least as many entries as rows.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t o = 0; o < 16; ++o) {
      put(at + 16 * r + o, routeByteOf(rows[r][o], inputs[r]));
    }
  }
}

void DumpBuilder::writeTail(const DataCenter& store) {
  std::size_t t = tailOffset();
  put(t, store.source);
  put(t + 1, store.bluetoothSlave ? 1 : 0);
  put(t + 2, store.savedModes);
  for (int i = 0; i < 16; ++i) {
    const std::string& in = store.inputNames[i];
    const std::string& out = store.outputNames[i];
    // Names are cut at 10 bytes, not characters; shorter ones keep the zero fill behind them.
    std::copy(in.begin(), in.begin() + std::min<std::size_t>(in.size(), 10),
              _bytes.begin() + static_cast<std::ptrdiff_t>(t + 3 + 10 * i));
    std::copy(out.begin(), out.begin() + std::min<std::size_t>(out.size(), 10),
              _bytes.begin() + static_cast<std::ptrdiff_t>(t + 163 + 10 * i));
  }
  if (_version == 1) {
    put(t + 323, store.activeModeIndex);
    return;
  }
  int flags = 0;
  for (int n = 0; n < 3; ++n) {
    flags |= (store.reserveFlags[n] ? 1 : 0) << n;
  }
  // Version 2 puts the flags where version 1 has the mode index, which moves to the byte after.
  put(t + 323, flags);
  put(t + 324, store.activeModeIndex);
}

DataCenter variedStore(int seed) {
  DataCenter store;
  for (int k = 0; k < kModeCount; ++k) {
    ModeModel& m = store.modes[k];
    // Shifts the pattern from mode to mode: seed 3 gives 3, 10, 17 and so on, so swapped mode
    // blocks would differ.
    int s = seed + 7 * k;
    for (int o = 0; o < kOutputCount; ++o) {
      // Gives -500 to 500 in steps of 25, so the division in writeMode loses nothing.
      m.outputVolumes[o] = ((o + s) % 41 - 20) * 25;
      m.delays[o] = (o * 61 + s) % 1001;
      m.phases[o] = (o + s) % 2;
      for (int i = 0; i < kBandCount; ++i) {
        EqualizerModel& band = m.eqBands[o][i];
        band.active = (i * 3 + o + s) % 5 == 0 ? 1 : 0;
        band.gain = ((i + o + s) % 97 - 48) * 25;
        band.frequency = 20 + (i * 557 + o * 13 + s) % 19980;
        band.qValue = (i * 7 + o + s) % 256;
      }
      m.crossOvers[o] = {20 + (o * 37 + s) % 2000, -6 * ((o + s) % 9), 20000 - (o * 101 + s) % 9000,
                         -6 * ((o + s + 3) % 9)};
    }
    m.reserved = {s % 256, 1, 254, (s * 3) % 256};
    m.masterVolume = -(s % 31);
    for (int g = 0; g < kRouteGroupCount; ++g) {
      auto rows = m.routes(g);
      auto inputs = m.inputs(g);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        // An absent input gets phase 0 and empty routes, because its row is sent as 255 throughout
        // and could not carry other values.
        bool absent = (r + s + g) % 5 == 4;
        inputs[r] = {absent ? 0 : static_cast<int>((r + s) % 2), absent ? 1 : 0};
        for (int o = 0; o < kOutputCount; ++o) {
          rows[r][o] = absent ? 0 : static_cast<int>((r * 17 + o * 5 + s) % 101);
        }
      }
    }
    for (int g = 0; g < kNoiseGateCount; ++g) {
      m.noiseGates[g] = {(g + s) % 2, -90 + (g * 11 + s) % 41, 1 + (g + s) % 20, (g + s) % 3 == 0};
    }
    m.frequencyMix = {1, (s * 9) % 101, 255};
    for (int slot = 0; slot < kMixSlotCount; ++slot) {
      m.mixSources[slot] = slot == (s % 6) ? kEmptyMixSlot : (slot * 3 + s) % 16;
    }
  }
  for (int o = 0; o < kOutputCount; ++o) {
    store.mutes[o] = (o + seed) % 3 == 0 ? 1 : 0;
    store.eqValidNumbers[o] = 20 + (o / 2 + seed) % 17;
    store.inputNames[o] = o % 4 == 0 ? "" : "in" + std::to_string(o + seed);
    // A single digit after the two characters keeps the name within the 10 bytes that writeTail
    // copies.
    store.outputNames[o] = o % 5 == 0 ? "" : "低音" + std::to_string(o % 10);
  }
  for (int i = 0; i < kMaskCount; ++i) {
    store.masks[i] = (0x1234 * (i + 1) + seed) & 0xFFFF;
  }
  store.eqBandCount = 31;
  store.source = (seed + 3) % kSourceCount;
  store.bluetoothSlave = true;
  store.savedModes = 0x2D;
  store.reserveFlags = {true, false, true};
  store.activeModeIndex = (seed + 4) % kModeCount;
  return store;
}

DeviceState variedDeviceState(int protocolVersion) {
  DeviceState state;
  state.protocolVersion = protocolVersion;
  state.activationTime = LocalDateTime{2023, 4, 26, 10, 30, 0};
  // With linked channels this makes the header's flag word 4.
  state.routingEditable = false;
  state.channelsLinked = true;
  return state;
}

}  // namespace orlivo::testkit
