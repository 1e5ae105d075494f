#include "app/presets/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace orlivo {

namespace {

std::filesystem::path fromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

FileBytes readWholeFile(const std::string& path) {
  std::ifstream in(fromUtf8(path), std::ios::binary);
  if (!in) {
    return {Status::failure("cannot open the file"), {}};
  }
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return {Status::failure("cannot read the file"), {}};
  }
  return {Status::success(), std::move(bytes)};
}

namespace {

constexpr std::size_t kWriteBlock = 4096;

// Writes the bytes in blocks, stopping early where a fault is injected. False when the stream
// failed or the fault cut the write short.
bool writeBlocks(std::ofstream& out, ByteView bytes, const SaveFault& fault) {
  std::size_t limit = fault.failAfterBytes.value_or(bytes.size());
  for (std::size_t at = 0; at < bytes.size() && out; at += kWriteBlock) {
    std::size_t n = std::min(kWriteBlock, bytes.size() - at);
    if (at + n > limit) {
      out.write(reinterpret_cast<const char*>(bytes.data() + at),
                static_cast<std::streamsize>(limit > at ? limit - at : 0));
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
  }
  return static_cast<bool>(out);
}

}  // namespace

Status replaceFile(const std::string& path, ByteView bytes, const SaveFault& fault) {
  const std::filesystem::path target = fromUtf8(path);
  std::filesystem::path temporary = target;
  temporary += ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      return Status::failure("cannot create a temporary file in the target folder");
    }
    bool written = writeBlocks(out, bytes, fault);
    out.close();
    if (!written || out.fail()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Status::failure("cannot write the temporary file");
    }
  }
  std::error_code error;
  if (fault.failRename) {
    error = std::make_error_code(std::errc::io_error);
  } else {
    std::filesystem::rename(temporary, target, error);
  }
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Status::failure("cannot replace the file: " + error.message());
  }
  return Status::success();
}

}  // namespace orlivo
