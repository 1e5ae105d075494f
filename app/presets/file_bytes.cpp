#include "app/presets/file_bytes.h"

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

Status replaceFile(const std::string& path, ByteView bytes) {
  const std::filesystem::path target = fromUtf8(path);
  std::filesystem::path temporary = target;
  temporary += ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      return Status::failure("cannot create a temporary file in the target folder");
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.fail()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Status::failure("cannot write the temporary file");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Status::failure("cannot replace the file: " + error.message());
  }
  return Status::success();
}

}  // namespace orlivo
