/*
 * Serialises the stored presets and device-wide settings into the slices of an import. The slice
 * index picks between a mode block and the device block, and the protocol version decides whether
 * a mode block has the mix-slot fields. The field order must stay in step with the dump reader in
 * load_message.cpp, since both follow one layout. The finished bytes are kept in the message, so
 * the first build fixes its content.
 */
#include "app/protocol/import_message.h"

#include <span>

#include "app/platform/byte_writer.h"
#include "app/protocol/dump_layout.h"
#include "app/protocol/wire_encoding.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/packed_fields.h"

namespace orlivo {

namespace {

constexpr std::size_t kSliceHeaderBytes = 2;  // code, slice index
// Source, Bluetooth switch and saved modes take 3 bytes, so with 16 inputs and 16 outputs of 10
// bytes each this is 2 + 3 + 320 = 325.
constexpr std::size_t kDeviceSliceBytes = kSliceHeaderBytes + 3 + 2 * kOutputCount * kNameBytes;

// Unlike the dump, an unavailable input goes out like any other row.
void writeRoutes(ByteWriter& w, std::span<const RouteRow> rows,
                 std::span<const InputModel> inputs) {
  // Rows and inputs run in parallel: inputs[row] supplies the phase for each byte of its row, so
  // inputs must be at least as long as rows.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (int percentage : rows[row]) {
      w.u8(routeByte(percentage, inputs[row].phase));
    }
  }
}

void writeEqualizer(ByteWriter& w, const ModeModel& mode) {
  // Each kind of value is written for all channels before the next kind starts; the fields of one
  // channel are not adjacent.
  for (const auto& bands : mode.eqBands) {
    writeBandMask(w, bandMaskOf(bands));
  }
  for (const CrossOverModel& x : mode.crossOvers) {
    w.u16(x.highFrequency).u8(x.highSlope).u16(x.lowFrequency).u8(x.lowSlope);
  }
  for (const auto& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      // Gains are kept in 1/100 dB but sent in steps of 0.25 dB: 150 becomes 6.
      w.u8(hundredthsToQuarterStepsRounded(band.gain));
    }
  }
  for (const auto& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      w.u8(band.qValue);
    }
  }
  for (const auto& bands : mode.eqBands) {
    for (const EqualizerModel& band : bands) {
      w.u16(band.frequency);
    }
  }
}

void writeModeSlice(ByteWriter& w, const ModeModel& mode, int version) {
  for (int v : mode.outputVolumes) {
    w.u8(hundredthsToQuarterStepsRounded(v));
  }
  for (int v : mode.delays) {
    w.u16(v);
  }
  for (int v : mode.phases) {
    w.u8(v);
  }
  writeEqualizer(w, mode);
  for (int v : mode.reserved) {
    w.u8(v);
  }
  // The four zeros fill the place that the dump reader skips after the master volume.
  w.u8(mode.masterVolume).zeros(4);
  for (int group : {kHighLevelGroup, kLowLevelGroup, kDigitalGroup}) {
    writeRoutes(w, mode.routes(group), mode.inputs(group));
  }
  w.u8(noiseGateFlags(mode.noiseGates));
  for (const NoiseModel& gate : mode.noiseGates) {
    w.u8(gate.value).u8(gate.time);
  }
  for (int v : mode.frequencyMix) {
    w.u8(v);
  }
  // Version 1 ends here, which leaves out the 6 mix sources and 96 route bytes, 102 in all.
  if (isVersion1(version)) {
    return;
  }
  for (int v : mode.mixSources) {
    w.u8(v);
  }
  writeRoutes(w, mode.routes(kMixGroup), mode.inputs(kMixGroup));
}

void writeDeviceSlice(ByteWriter& w, const DataCenter& store) {
  // Ends after the names: the reserve flags and current mode found in the dump's tail are not part
  // of this slice.
  w.u8(store.source).u8(store.bluetoothSlave ? 1 : 0).u8(store.savedModes);
  for (const std::string& name : store.inputNames) {
    w.nameField(name, kNameBytes);
  }
  for (const std::string& name : store.outputNames) {
    w.nameField(name, kNameBytes);
  }
}

}  // namespace

int ImportMessage::payloadLength() const {
  if (_slice >= kFirstDeviceSlice) {
    return static_cast<int>(kDeviceSliceBytes);
  }
  // The mode block minus its mode-number byte, plus the code and the slice index.
  return static_cast<int>(modeBlockBytes(_protocolVersion) - 1 + kSliceHeaderBytes);
}

Bytes ImportMessage::buildPayload(const MessageScope& scope) const {
  // Repeated calls return the same bytes even if the store has changed since; sending newer
  // settings takes a new message.
  if (_payload) {
    return *_payload;
  }
  const DataCenter& store = scope.store;
  ByteWriter w(static_cast<std::size_t>(payloadLength()));
  w.u8(code()).u8(_slice);
  if (_slice >= kFirstDeviceSlice) {
    writeDeviceSlice(w, store);
  } else {
    writeModeSlice(w, store.modes.at(_slice), _protocolVersion);
  }
  _payload = w.take();
  return *_payload;
}

}  // namespace orlivo
