/*
 * Packs routing, source, mode and gate settings into payload bytes, reading the store when asked.
 * The source and the mode index come from the store itself, the rest from its active mode.
 */
#include "app/protocol/routing_messages.h"

#include "app/platform/byte_writer.h"
#include "app/store/data_center.h"
#include "app/store/packed_fields.h"

namespace orlivo {

namespace {
const ModeModel& active(const MessageScope& scope) { return scope.store.activeMode; }
}  // namespace

// Lookups use the message's own group and input; just the sent bytes are renumbered, so mix slot 0
// goes out as digital input 2. Percentage and phase share the last byte, so the percentage must
// stay below 128: 100 with phase 1 becomes 100 | 0x80 = 228.
Bytes MixMessage::payload(const MessageScope& scope) const {
  const ModeModel& mode = active(scope);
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

Bytes MixMaskMessage::payload(const MessageScope& scope) const {
  ByteWriter w;
  for (int source : active(scope).mixSources) {
    w.u8(source);
  }
  return w.take();
}

Bytes FrequencyMixMessage::payload(const MessageScope& scope) const {
  const auto& mix = active(scope).frequencyMix;
  return ByteWriter().u8(mix[0]).u8(mix[1]).u8(mix[2]).take();
}

Bytes SourceMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(scope.store.source).take();
}

Bytes EffectMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(scope.store.activeModeIndex).take();
}

Bytes NoiseMessage::payload(const MessageScope& scope) const {
  const auto& gates = active(scope).noiseGates;
  ByteWriter w;
  w.u8(noiseGateFlags(gates));
  for (const NoiseModel& gate : gates) {
    w.u8(gate.value).u8(gate.time);
  }
  return w.take();
}

}  // namespace orlivo
