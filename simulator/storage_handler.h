#pragma once

#include "app/platform/byte_reader.h"
#include "app/platform/bytes.h"
#include "app/platform/status.h"
#include "simulator/processor_context.h"

namespace orlivo {

// The processor's handling of the messages that change its stored memory as a whole: switching
// to another mode, storing the live mode into a slot, the factory reset (answered with a new
// parameter dump) and the import slices (each acknowledged when taken).
class StorageHandler {
 public:
  static bool handles(int code);
  // Applies a v1 message, or changes nothing and says why.
  static Status apply(int code, ByteReader& in, ProcessorContext& processor);
  // Takes one import slice (a v2 payload, its code byte first) into the memory, or rejects it
  // whole without an acknowledgement.
  static void takeImportSlice(ByteView payload, ProcessorContext& processor);

 private:
  static void selectMode(ByteReader& in, ProcessorContext& processor);
  static void saveMode(ByteReader& in, ProcessorContext& processor);
  static void factoryReset(ProcessorContext& processor);
  static Status readSlice(ByteView payload, int slice, int protocolVersion, DataCenter& scratch);
};

}  // namespace orlivo
