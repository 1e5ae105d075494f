#pragma once

#include <optional>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/status.h"

namespace orlivo {

// The whole content of a file, or why it could not be read.
struct FileBytes {
  Status status;
  Bytes bytes;
};

// Reads the file at the UTF-8 path completely.
FileBytes readWholeFile(const std::string& path);

// A save cut short on purpose, as a full disk or a pulled drive would cut it: the write of the
// temporary file fails after `failAfterBytes` bytes, or the final rename fails. Used by the
// fault-injection tests; a default SaveFault injects nothing.
struct SaveFault {
  std::optional<std::size_t> failAfterBytes;
  bool failRename = false;
};

// Writes bytes to a new, uniquely named temporary file beside the UTF-8 path, flushes it to disk
// and renames it over the path, so a failed write never destroys what was there and two saves
// never share a file. Reports any failure; only the temporary file this save made is removed.
Status replaceFile(const std::string& path, ByteView bytes, const SaveFault& fault = {});

}  // namespace orlivo
