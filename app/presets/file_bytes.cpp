#include "app/presets/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "app/platform/native_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace orlivo {

FileBytes readWholeFile(const std::string& path) {
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  if (!in) {
    return {Status::failure(ErrorCode::kFileNotOpened), {}};
  }
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return {Status::failure(ErrorCode::kFileNotReadable), {}};
  }
  return {Status::success(), std::move(bytes)};
}

namespace {

constexpr std::size_t kWriteBlock = 4096;
constexpr int kNameAttempts = 64;
#ifdef _WIN32
constexpr int kReplaceAttempts = 10;
#endif

// Writes the bytes in blocks, stopping early where a fault is injected. False when a write
// failed or the fault cut the write short.
bool writeBlocks(std::FILE* out, ByteView bytes, const SaveFault& fault) {
  std::size_t limit = fault.failAfterBytes.value_or(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += kWriteBlock) {
    std::size_t n = std::min(kWriteBlock, bytes.size() - at);
    if (at + n > limit) {
      std::fwrite(bytes.data() + at, 1, limit > at ? limit - at : 0, out);
      return false;
    }
    if (std::fwrite(bytes.data() + at, 1, n, out) != n) {
      return false;
    }
  }
  return true;
}

// Opens a file that did not exist before ("x": fails rather than reuse an existing file).
std::FILE* createExclusively(const std::filesystem::path& path) {
#ifdef _WIN32
  // The C runtime of MinGW programs (msvcrt) ignores "x" and would reuse a file; _O_EXCL does not.
  int descriptor =
      _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) {
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) {
    _close(descriptor);
  }
  return file;
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

// Pushes the written bytes to the disk, so the rename never exposes a file still in the cache.
bool flushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) {
    return false;
  }
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return ::fsync(fileno(file)) == 0;
#endif
}

// A new, uniquely named file beside the target, created by this save alone: two saves to one
// path never share it, and no file of the user's is ever taken for it.
struct TemporaryFile {
  std::filesystem::path path;
  std::FILE* file = nullptr;
};

TemporaryFile createTemporaryBeside(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx.saving",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    std::filesystem::path candidate = target;
    candidate += suffix;
    if (std::FILE* file = createExclusively(candidate)) {
      return {candidate, file};
    }
    if (errno != EEXIST) {
      break;
    }
  }
  return {};
}

// Puts the temporary file in the target's place, replacing a file that is there.
std::error_code renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
  // Windows refuses for a moment to replace a file that another save is replacing at the same
  // time ("access denied"); a try a few milliseconds later succeeds. A lasting refusal (a
  // read-only target) costs under 50 ms before it is reported.
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
      return {};
    }
    const DWORD error = GetLastError();
    const bool passing = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!passing || attempt == kReplaceAttempts) {
      return {static_cast<int>(error), std::system_category()};
    }
    Sleep(static_cast<DWORD>(attempt));
  }
#else
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return error;
#endif
}

// Writes and flushes the temporary file, then closes it. False on any failure.
bool fillTemporary(TemporaryFile& temporary, ByteView bytes, const SaveFault& fault) {
  bool written = writeBlocks(temporary.file, bytes, fault) && flushToDisk(temporary.file);
  bool closed = std::fclose(temporary.file) == 0;
  temporary.file = nullptr;
  return written && closed;
}

}  // namespace

Status replaceFile(const std::string& path, ByteView bytes, const SaveFault& fault) {
  const std::filesystem::path target = pathFromUtf8(path);
  TemporaryFile temporary = createTemporaryBeside(target);
  if (temporary.file == nullptr) {
    return Status::failure(ErrorCode::kTemporaryNotCreated);
  }
  std::error_code ignored;
  if (!fillTemporary(temporary, bytes, fault)) {
    std::filesystem::remove(temporary.path, ignored);
    return Status::failure(ErrorCode::kTemporaryNotWritten);
  }
  std::error_code error;
  if (fault.failRename) {
    error = std::make_error_code(std::errc::io_error);
  } else {
    error = renameOver(temporary.path, target);
  }
  if (error) {
    std::filesystem::remove(temporary.path, ignored);
    return Status::failure(ErrorCode::kRenameFailed, {error.message()});
  }
  return Status::success();
}

}  // namespace orlivo
