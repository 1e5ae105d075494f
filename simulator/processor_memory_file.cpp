/*
 * Keeps the processor's memory in a file, using ProcessorLayout for the mode blocks and device
 * values. save encodes everything into one buffer, writes it to a temporary file and renames that
 * into place; load reads the whole file and hands it to decode. encode and decode must list the
 * fields in the same order.
 */
#include "simulator/processor_memory_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/platform/byte_reader.h"
#include "app/platform/byte_writer.h"
#include "app/platform/native_text.h"
#include "simulator/processor_layout.h"

namespace orlivo {

namespace {

constexpr std::uint32_t kMagic = 0x4F565031;  // "OVP1"
// Format 2: the mode blocks always in the full layout, whatever the protocol version.
constexpr int kFormat = 2;

// Mutes and reserve flags take a full byte each here, unlike the dump, which packs the flags into
// bits.
void readMutesAndFlags(ByteReader& in, DataCenter& memory) {
  for (int& m : memory.mutes) {
    m = in.u8("mute");
  }
  for (bool& f : memory.reserveFlags) {
    f = in.u8("reserve flag") != 0;
  }
}

}  // namespace

Bytes ProcessorMemoryFile::encode(const DataCenter& memory, std::uint32_t password) {
  ByteWriter out;
  out.u32(kMagic).u8(kFormat).u32(password).u8(memory.activeModeIndex);
  for (int m : memory.mutes) {
    out.u8(m);
  }
  for (bool f : memory.reserveFlags) {
    out.u8(f ? 1 : 0);
  }
  for (int k = 0; k < kModeCount; ++k) {
    ProcessorLayout::writeModeBlock(out, memory.modes[k], k, kFormat);
  }
  // The live mode is stored apart from the six, since it can hold edits that its stored mode
  // lacks.
  ProcessorLayout::writeModeBlock(out, memory.activeMode, memory.activeModeIndex, kFormat);
  ProcessorLayout::writeDeviceValues(out, memory);
  return out.take();
}

Status ProcessorMemoryFile::decode(ByteView bytes, DataCenter& memory, std::uint32_t& password) {
  ByteReader in(bytes);
  if (in.u32("magic") != kMagic || in.u8("format") != kFormat) {
    return Status::failure(ErrorCode::kNotAMemoryFile);
  }
  // Starting from a copy lets values the file does not hold, such as the masks and the band count,
  // keep what `memory` had.
  DataCenter scratch = memory;
  std::uint32_t storedPassword = in.u32("password");
  int active = in.u8("active mode");
  readMutesAndFlags(in, scratch);
  for (ModeModel& mode : scratch.modes) {
    ProcessorLayout::readModeBlock(in, mode, kFormat);
  }
  ProcessorLayout::readModeBlock(in, scratch.activeMode, kFormat);
  ProcessorLayout::readDeviceValues(in, scratch);
  // The index later selects an entry of `modes`, so it must be in range. Testing in.ok() first
  // keeps an earlier read error from being replaced by this one.
  if (in.ok() && (active < 0 || active >= kModeCount)) {
    in.fail(ErrorCode::kOutOfRange, {"active mode"});
  }
  if (!in.ok()) {
    return Status::fromReader(in);
  }
  scratch.activeModeIndex = active;
  memory = std::move(scratch);
  password = storedPassword;
  return Status::success();
}

Status ProcessorMemoryFile::save(const std::string& path, const DataCenter& memory,
                                 std::uint32_t password) {
  const Bytes bytes = encode(memory, password);
  const std::string temporary = path + ".tmp";
  {
    // The enclosing block ends the stream's life, so the file is closed before the rename.
    std::ofstream file(pathFromUtf8(temporary), std::ios::binary | std::ios::trunc);
    if (!file) {
      return Status::failure(ErrorCode::kFileNotWritable, {temporary});
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      return Status::failure(ErrorCode::kWriteFailed);
    }
  }
  std::error_code error;
  // The error_code overload reports a failure through `error` instead of throwing.
  std::filesystem::rename(pathFromUtf8(temporary), pathFromUtf8(path), error);
  return error ? Status::failure(ErrorCode::kMemoryFileNotReplaced, {error.message()})
               : Status::success();
}

Status ProcessorMemoryFile::load(const std::string& path, DataCenter& memory,
                                 std::uint32_t& password) {
  std::ifstream file(pathFromUtf8(path), std::ios::binary);
  if (!file) {
    return Status::failure(ErrorCode::kMemoryFileNotOpened);
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return decode(bytes, memory, password);
}

}  // namespace orlivo
