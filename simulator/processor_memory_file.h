#pragma once

#include <cstdint>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"

namespace orlivo {

// What the processor keeps between runs: its password, the six stored modes, the live mode and
// the device-wide values. The file holds a magic number, a format number, then the memory in
// the processor's own layouts; the format is fixed, since files written by earlier builds must
// still load.
class ProcessorMemoryFile {
 public:
  // The memory as the file holds it.
  static Bytes encode(const DataCenter& memory, std::uint32_t password);
  // Reads a whole file's bytes into `memory` and `password`; on any error both stay unchanged.
  static Status decode(ByteView bytes, DataCenter& memory, std::uint32_t& password);

  // Writes beside `path` and renames over it, so a failed write never loses the old file.
  static Status save(const std::string& path, const DataCenter& memory, std::uint32_t password);
  static Status load(const std::string& path, DataCenter& memory, std::uint32_t& password);
};

}  // namespace orlivo
