#include "app/protocol/routing_messages.h"

#include "app/platform/byte_writer.h"
#include "app/store/data_center.h"
#include "app/store/packed_fields.h"

namespace orlivo {

namespace {
const ModeModel& active() { return DataCenter::instance().activeMode; }
}  // namespace

Bytes MixMessage::payload() const {
  const ModeModel& mode = active();
  int percentage = mode.routes(_group)[_input][_output];
  int phase = mode.inputs(_group)[_input].phase;
  bool mixSlot = _group == kMixGroup;
  return ByteWriter()
      .u8(mixSlot ? kDigitalGroup : _group)
      .u8(mixSlot ? _input + 2 : _input)
      .u8(_output)
      .u8(percentage | (phase >= 1 ? 0x80 : 0))
      .take();
}

Bytes MixMaskMessage::payload() const {
  ByteWriter w;
  for (int source : active().mixSources) {
    w.u8(source);
  }
  return w.take();
}

Bytes FrequencyMixMessage::payload() const {
  const auto& mix = active().frequencyMix;
  return ByteWriter().u8(mix[0]).u8(mix[1]).u8(mix[2]).take();
}

Bytes SourceMessage::payload() const {
  return ByteWriter().u8(DataCenter::instance().source).take();
}

Bytes EffectMessage::payload() const {
  return ByteWriter().u8(DataCenter::instance().activeModeIndex).take();
}

Bytes NoiseMessage::payload() const {
  const auto& gates = active().noiseGates;
  ByteWriter w;
  w.u8(noiseGateFlags(gates));
  for (const NoiseModel& gate : gates) {
    w.u8(gate.value).u8(gate.time);
  }
  return w.take();
}

}  // namespace orlivo
