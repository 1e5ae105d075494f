#pragma once

#include <cstddef>
#include <span>

#include "app/platform/bytes.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"

namespace orlivo::testkit {

// Encodes a whole store and device state as the processor's parameter dump, field by field at
// the absolute offsets of the dump layout (a second encoding, independent of the decoder).
// The layout follows state.protocolVersion; the current-mode byte is store.activeModeIndex.
// Volumes and gains are divided by 25 exactly (give multiples of 25); an unavailable input's
// row is sent as 255 throughout.
class DumpBuilder {
 public:
  DumpBuilder(const DataCenter& store, const DeviceState& state);

  // The v2 payload, code byte first (18495 bytes, 17882 with version 1).
  Bytes payload() const { return _bytes; }
  // The complete frame the processor sends.
  Bytes frame() const;

  // Where mode block k (0..5) and the tail begin in the payload.
  std::size_t modeOffset(int mode) const;
  std::size_t tailOffset() const;

 private:
  void put(std::size_t at, int value);
  void putWord(std::size_t at, int value);
  void writeHeader(const DataCenter& store, const DeviceState& state);
  void writeMode(std::size_t base, int k, const ModeModel& mode);
  void writeRoutes(std::size_t at, std::span<const RouteRow> rows,
                   std::span<const InputModel> inputs);
  void writeTail(const DataCenter& store);

  int _version;
  Bytes _bytes;
};

// A store in which nearly every field differs from its factory value (all in range, levels in
// whole 0.25 dB steps), so a decoder that skips or swaps a field is caught. `seed` varies it.
DataCenter variedStore(int seed);
// A device state to go with it: the given version, activated 2023-04-26 10:30:00, routing not
// editable, channels linked.
DeviceState variedDeviceState(int protocolVersion);

}  // namespace orlivo::testkit
