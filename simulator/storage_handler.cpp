#include "simulator/storage_handler.h"

#include <string>

#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/range_check.h"

namespace orlivo {

namespace codes = processor_codes;

namespace {

// After a factory reset only mode 0 holds a tuning.
constexpr int kFactorySavedModes = 0x01;

}  // namespace

bool StorageHandler::handles(int code) {
  return code == codes::kSelectMode || code == codes::kSaveMode || code == codes::kFactoryReset;
}

Status StorageHandler::apply(int code, ByteReader& in, ProcessorContext& processor) {
  if (code == codes::kSelectMode) {
    selectMode(in, processor);
  } else if (code == codes::kSaveMode) {
    saveMode(in, processor);
  } else {
    factoryReset(processor);  // its single byte is not looked at
  }
  return Status::fromReader(in);
}

void StorageHandler::selectMode(ByteReader& in, ProcessorContext& processor) {
  const int mode = in.u8("mode");
  checkRange(in, mode, kModeCount, "mode");
  if (in.ok()) {
    // The live mode is stored back into its own slot before the other one plays.
    processor.memory().selectMode(mode, true);
    processor.keepMemory();
  }
}

void StorageHandler::saveMode(ByteReader& in, ProcessorContext& processor) {
  const int slot = in.u8("slot");
  checkRange(in, slot, kModeCount, "slot");
  if (in.ok()) {
    processor.memory().saveModeTo(slot);
    processor.memory().savedModes |= 1 << slot;
    processor.keepMemory();
  }
}

void StorageHandler::factoryReset(ProcessorContext& processor) {
  processor.memory().reset();
  processor.memory().savedModes = kFactorySavedModes;
  processor.markAbsentInputs();
  processor.keepMemory();
  processor.sendDump();
}

void StorageHandler::takeImportSlice(ByteView payload, ProcessorContext& processor) {
  ByteReader in(payload, 1);
  const int slice = in.u8("slice");
  if (!in.ok() || slice > codes::kLastSlice) {
    processor.log("simulator: import slice rejected");
    return;
  }
  DataCenter scratch = processor.memory();
  Status read = readSlice(payload, slice, processor.settings().protocolVersion, scratch);
  if (!read.ok()) {
    processor.log("simulator: import slice " + std::to_string(slice) +
                  " rejected: " + read.describe());
    return;
  }
  DataCenter& memory = processor.memory();
  memory = std::move(scratch);
  if (slice == memory.activeModeIndex) {
    memory.activeMode = memory.modes[slice];
  }
  // Slices carry every input like a present one; the hardware still lacks the absent ones.
  processor.markAbsentInputs();
  processor.recordImportedSlice(slice);
  processor.keepMemory();
  processor.send(
      ProcessorLayout::v2Frame(Bytes{codes::kImportAck, static_cast<std::uint8_t>(slice)}));
}

Status StorageHandler::readSlice(ByteView payload, int slice, int protocolVersion,
                                 DataCenter& scratch) {
  // After the code byte, a mode slice is laid out like a dump mode block (whose number byte is
  // the slice number); a device slice carries the device-wide values after its number.
  ByteReader in(payload, 1);
  if (slice < codes::kDeviceSliceFirst) {
    ProcessorLayout::readModeBlock(in, scratch.modes[slice], protocolVersion);
  } else {
    in.skip(1, "slice");
    ProcessorLayout::readDeviceValues(in, scratch);
  }
  return Status::fromReader(in);
}

}  // namespace orlivo
