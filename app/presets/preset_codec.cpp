/*
 * Converts between the store and the bytes of a preset: a header, one block per mode, then a tail
 * of device-wide values. The format has no field tags, so position alone gives a byte its meaning,
 * and writeBlock and readBlockBody must keep the same order and widths. encode picks the model for
 * each block, stored mode or working copy. decode checks the version first, parses into a scratch
 * copy of the store, and replaces the store only after the reader has come through without an
 * error.
 */
#include "app/presets/preset_codec.h"

#include <cstring>
#include <span>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"
#include "app/platform/log.h"
#include "app/store/packed_fields.h"

namespace orlivo {

namespace {

constexpr char kMagic[] = "TUNER";
// Leaves out the terminating zero that kMagic holds in memory; the version byte follows the fifth
// letter directly.
constexpr std::size_t kMagicSize = 5;
constexpr int kUnusedBytes = 4;

bool hasMagic(ByteView bytes) {
  return bytes.size() >= kMagicSize && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0;
}

std::string listText(std::span<const int> values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
  }
  return text + "]";
}

// ---- writing ----

void writeRoutes(ByteWriter& w, std::span<const RouteRow> rows, std::span<const InputModel> in) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int percentage : rows[i]) {
      // Each byte of a row repeats the phase of that row's input, so the reader finds the same
      // phase whichever byte it takes it from. `in` needs an entry for every row.
      w.u8(routeByte(percentage, in[i].phase));
    }
  }
}

void writeBlock(ByteWriter& w, int index, const ModeModel& m) {
  w.u8(index);
  for (int v : m.outputVolumes) {
    w.u16(v);
  }
  for (int v : m.delays) {
    w.u16(v);
  }
  for (int v : m.phases) {
    w.u8(v);
  }
  for (const auto& bands : m.eqBands) {
    writeBandMask(w, bandMaskOf(bands));
  }
  for (const CrossOverModel& x : m.crossOvers) {
    w.u16(x.highFrequency).u8(x.highSlope).u16(x.lowFrequency).u8(x.lowSlope);
  }
  // Grouped by kind within a channel, not by band: two bands would be stored as gain, gain, Q, Q,
  // frequency, frequency. The reader makes the same three passes.
  for (const auto& bands : m.eqBands) {
    for (const EqualizerModel& b : bands) {
      w.u16(b.gain);
    }
    for (const EqualizerModel& b : bands) {
      w.u8(b.qValue);
    }
    for (const EqualizerModel& b : bands) {
      w.u16(b.frequency);
    }
  }
  for (int v : m.reserved) {
    w.u8(v);
  }
  w.u8(m.masterVolume).zeros(kUnusedBytes);
  writeRoutes(w, m.highLevelRoutes, m.highLevelInputs);
  writeRoutes(w, m.lowLevelRoutes, m.lowLevelInputs);
  writeRoutes(w, m.digitalRoutes, m.digitalInputs);
  // The mix sources here and the mix routes at the end of the block are the parts a version 5
  // block lacks. They are not adjacent, so the reader tests for the version in two places.
  for (int v : m.mixSources) {
    w.u8(v);
  }
  w.u8(noiseGateFlags(m.noiseGates));
  for (const NoiseModel& gate : m.noiseGates) {
    w.u8(gate.value).u8(gate.time);
  }
  for (int v : m.frequencyMix) {
    w.u8(v);
  }
  writeRoutes(w, m.mixRoutes, m.mixInputs);
}

// ---- reading ----

// Percentages from bits 0..6; the input's phase from bit 7 of each byte in turn, so the row's
// last byte decides.
void readRoutes(ByteReader& r, std::span<RouteRow> rows, std::span<InputModel> inputs) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int& percentage : rows[i]) {
      const int b = r.u8("routing byte");
      // 0xB2 gives percentage 50 (0x32) and phase 1.
      percentage = b & 0x7F;
      inputs[i].phase = b >> 7;
    }
  }
}

void readBlockBody(ByteReader& r, bool withMixSlots, ModeModel& m) {
  for (int& v : m.outputVolumes) {
    // Signed, unlike the delays that follow: 0xFFF6 reads as -10, not 65526.
    v = r.s16("output level");
  }
  for (int& v : m.delays) {
    v = r.u16("delay");
  }
  for (int& v : m.phases) {
    v = r.u8("polarity");
  }
  for (auto& bands : m.eqBands) {
    applyBandMask(bands, readBandMask(r));
  }
  for (CrossOverModel& x : m.crossOvers) {
    x.highFrequency = r.u16("crossover");
    x.highSlope = r.s8("crossover");
    x.lowFrequency = r.u16("crossover");
    x.lowSlope = r.s8("crossover");
  }
  for (auto& bands : m.eqBands) {
    for (EqualizerModel& b : bands) {
      b.gain = r.s16("band gain");
    }
    for (EqualizerModel& b : bands) {
      b.qValue = r.u8("band Q");
    }
    for (EqualizerModel& b : bands) {
      b.frequency = r.u16("band frequency");
    }
  }
  for (int& v : m.reserved) {
    v = r.u8("reserved bytes");
  }
  m.masterVolume = r.s8("master level");
  // Passes over the filler zeros that writeBlock puts after the master level; without this every
  // routing byte would be read four places early.
  r.skip(kUnusedBytes);
  readRoutes(r, m.highLevelRoutes, m.highLevelInputs);
  readRoutes(r, m.lowLevelRoutes, m.lowLevelInputs);
  readRoutes(r, m.digitalRoutes, m.digitalInputs);
  // For a version 5 file the mix sources, mix routes and mix input phases keep the values of the
  // store being loaded into. That is the 102 bytes by which its blocks are shorter (3610 - 3508).
  if (withMixSlots) {
    for (int& v : m.mixSources) {
      v = r.u8("mix source");
    }
  }
  applyNoiseGateFlags(m.noiseGates, r.u8("noise gate flags"));
  for (NoiseModel& gate : m.noiseGates) {
    gate.value = r.s8("noise gate");
    gate.time = r.s8("noise gate");
  }
  // Unsigned as in the parameter dump: 255 marks a level switched from the mixing tab.
  for (int& v : m.frequencyMix) {
    v = r.u8("frequency mix");
  }
  if (withMixSlots) {
    readRoutes(r, m.mixRoutes, m.mixInputs);
  }
}

void readBlock(ByteReader& r, bool withMixSlots, DataCenter& store) {
  const int index = r.u8("mode index");
  // A failed read must not go on to choose a mode.
  if (!r.ok()) {
    return;
  }
  if (index >= kModeCount) {
    r.fail(ErrorCode::kValueAboveLimit, {"mode index", std::to_string(index), "5"});
    return;
  }
  // The index stored in the block, not the block's place in the file, chooses the mode that is
  // filled.
  readBlockBody(r, withMixSlots, store.modes[index]);
}

void readTail(ByteReader& r, DataCenter& store) {
  store.source = r.u8("source");
  store.bluetoothSlave = r.u8("Bluetooth slave") != 0;
  store.savedModes = r.u8("saved modes");
  for (std::string& name : store.inputNames) {
    name = r.utf8Name(kNameBytes, "input name");
  }
  for (std::string& name : store.outputNames) {
    name = r.utf8Name(kNameBytes, "output name");
  }
}

Status checkVersion(ByteView bytes, int requiredVersion) {
  if (bytes.size() < kMagicSize) {
    return Status::failure(ErrorCode::kHeaderTruncated, {}, bytes.size());
  }
  if (!hasMagic(bytes)) {
    return Status::failure(ErrorCode::kNotAPresetFile);
  }
  // Reached with five bytes or more, so this catches a file that is the magic and nothing else.
  if (bytes.size() <= kMagicSize) {
    return Status::failure(ErrorCode::kVersionMissing, {}, bytes.size());
  }
  const int version = bytes[kMagicSize];
  const bool known = version == 5 || version == PresetCodec::kWrittenVersion;
  // With requiredVersion 6 a version 5 file is refused although it is a known one; with 0 both
  // pass.
  if (!known || (requiredVersion != 0 && version != requiredVersion)) {
    return Status::failure(ErrorCode::kUnsupportedVersion, {std::to_string(version)}, kMagicSize);
  }
  return Status::success();
}

}  // namespace

int PresetCodec::versionOf(ByteView bytes) {
  // Gives back the byte as it stands, supported or not: a file marked 9 yields 9, where readHeader
  // yields none.
  return hasMagic(bytes) && bytes.size() > kMagicSize ? bytes[kMagicSize] : 0;
}

std::optional<PresetHeader> PresetCodec::readHeader(ByteView bytes) {
  // The loop below indexes the bytes directly, without a bounds-checked reader, so the whole
  // header has to be there.
  if (!checkVersion(bytes, 0).ok() || bytes.size() < kHeaderSize) {
    return std::nullopt;
  }
  PresetHeader header;
  header.version = bytes[kMagicSize];
  for (int o = 0; o < kOutputCount; ++o) {
    header.eqValidNumbers[o] = bytes[kMagicSize + 1 + o];
  }
  return header;
}

Bytes PresetCodec::encode(const DataCenter& store, PresetContent content) {
  ByteWriter w(kFileSizeV6);
  w.bytes(ByteView(reinterpret_cast<const std::uint8_t*>(kMagic), kMagicSize));
  w.u8(kWrittenVersion);
  for (int v : store.eqValidNumbers) {
    w.u8(v);
  }
  const bool live = content == PresetContent::kWhatPlays;
  for (int m = 0; m < kModeCount; ++m) {
    // With kWhatPlays and active mode 2, block 2 comes from the working copy and the other blocks
    // from the stored modes.
    writeBlock(w, m, live && m == store.activeModeIndex ? store.activeMode : store.modes[m]);
  }
  w.u8(store.source).u8(store.bluetoothSlave ? 1 : 0).u8(store.savedModes);
  for (const std::string& name : store.inputNames) {
    w.nameField(name, kNameBytes);
  }
  for (const std::string& name : store.outputNames) {
    w.nameField(name, kNameBytes);
  }
  return w.take();
}

Status PresetCodec::decode(ByteView bytes, DataCenter& store, int requiredVersion,
                           const Logger* log) {
  if (log != nullptr) {
    log->debug("preset file length: " + std::to_string(bytes.size()));
  }
  Status version = checkVersion(bytes, requiredVersion);
  if (!version.ok()) {
    return version;
  }
  const bool withMixSlots = bytes[kMagicSize] == kWrittenVersion;
  // Starting from a copy, not an empty store, is what preserves everything the file does not
  // carry.
  DataCenter scratch = store;
  const int activeIndex = scratch.activeModeIndex;
  ByteReader r(bytes, kMagicSize + 1);
  std::array<int, kOutputCount> valids{};
  for (int& v : valids) {
    v = r.u8("header");
  }
  if (r.ok() && log != nullptr) {
    // Informative only: the processor's own numbers stay in force.
    log->debug("valids: " + listText(valids));
  }
  for (int block = 0; block < kModeCount && r.ok(); ++block) {
    readBlock(r, withMixSlots, scratch);
  }
  readTail(r, scratch);
  // readTail runs even when a block has failed; whatever it put into scratch is dropped here with
  // the rest.
  if (!r.ok()) {
    return Status::fromReader(r);
  }
  // Has to follow the blocks: selected earlier, the working copy would come from the mode as it
  // was before loading.
  scratch.selectMode(activeIndex);
  store = std::move(scratch);
  return Status::success();
}

}  // namespace orlivo
