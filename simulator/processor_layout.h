#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"
#include "app/platform/bytes.h"
#include "app/store/data_center.h"
#include "simulator/processor_settings.h"

namespace orlivo {

// The processor's own byte layouts: frames it sends, its parameter dump, and the mode and device
// blocks shared by the dump, the import slices and its memory file. Written from the byte tables
// independently of the application's message classes, so each side checks the other.
class ProcessorLayout {
 public:
  using Bands = std::array<EqualizerModel, kBandCount>;
  using Gates = std::array<NoiseModel, kNoiseGateCount>;

  // Mode block bytes: 2916 with protocol version 1, 3018 otherwise.
  static int modeBlockBytes(int version);

  static std::uint8_t checksum(ByteView bytes);
  // A v1 frame as the processor sends it (start byte 0xEF).
  static Bytes deviceFrame(int code, ByteView payload);
  // A v2 frame around a payload that begins with its code.
  static Bytes v2Frame(ByteView payload);

  // The 5-byte in-use mask of one output's bands (bits 39..32 first).
  static void writeBandMask(ByteWriter& out, const Bands& bands);
  // Reads a band mask into the bands' `active` flags; errors stay in the reader.
  static void readBandMask(ByteReader& in, Bands& bands);
  // One output's crossover: high-pass corner and slope, low-pass corner and slope (6 bytes).
  static CrossOverModel readCrossOver(ByteReader& in);
  // The noise gates: one flags byte (bit g on, bit 3+g standby), then each gate's threshold
  // and time.
  static void writeGates(ByteWriter& out, const Gates& gates);
  static void readGates(ByteReader& in, Gates& gates);

  // One mode: its number, levels, delays, phases, band masks, crossovers, band gains, Qs and
  // frequencies, reserved bytes, master level, routing, gates, frequency mix and (not with
  // version 1) the mix slots.
  static void writeModeBlock(ByteWriter& out, const ModeModel& mode, int number, int version);
  // Reads a mode block into `mode`; returns the mode number byte. Errors stay in the reader.
  static int readModeBlock(ByteReader& in, ModeModel& mode, int version);

  // Source, Bluetooth slave, saved modes, 16 input and 16 output names (323 bytes).
  static void writeDeviceValues(ByteWriter& out, const DataCenter& memory);
  static void readDeviceValues(ByteReader& in, DataCenter& memory);

  // The parameter dump payload (code 0 first) of the processor's memory.
  static Bytes dumpPayload(const DataCenter& memory, const ProcessorSettings& settings);

 private:
  static void writeDumpHeader(ByteWriter& out, const DataCenter& memory,
                              const ProcessorSettings& settings);
  static void writeOutputs(ByteWriter& out, const ModeModel& mode);
  static void readOutputs(ByteReader& in, ModeModel& mode);
  static void writeBands(ByteWriter& out, const ModeModel& mode);
  static void readBands(ByteReader& in, ModeModel& mode);
  static void writeRouting(ByteWriter& out, const ModeModel& mode, int version);
  static void readRouting(ByteReader& in, ModeModel& mode, int version);
  static void writeRoutes(ByteWriter& out, std::span<const RouteRow> routes,
                          std::span<const InputModel> inputs);
  static void readRoutes(ByteReader& in, std::span<RouteRow> routes, std::span<InputModel> inputs);
};

}  // namespace orlivo
