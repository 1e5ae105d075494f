#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "app/platform/bytes.h"
#include "app/presets/preset_codec.h"

namespace orlivo::testkit {

// Byte offsets of a version 6 file, counted from the layout table rather than from the writer.
inline constexpr std::size_t kV6Block = 3610;
inline constexpr std::size_t blockStart(int mode) { return 22 + mode * kV6Block; }
inline constexpr std::size_t kTailStart = 22 + 6 * kV6Block;

// The version 5 form of a version 6 file: the version byte 5 and, in every block, neither the
// six mix sources (block offset 3498) nor the 96 mix routing bytes (block offset 3514).
inline Bytes toVersion5(const Bytes& v6) {
  Bytes out(v6.begin(), v6.begin() + 22);
  out[5] = 5;
  for (int m = 0; m < 6; ++m) {
    auto block = v6.begin() + static_cast<std::ptrdiff_t>(blockStart(m));
    out.insert(out.end(), block, block + 3498);
    out.insert(out.end(), block + 3504, block + 3514);
  }
  out.insert(out.end(), v6.begin() + static_cast<std::ptrdiff_t>(kTailStart), v6.end());
  return out;
}

// An empty folder of the running test's own (its name and the process), removed with what it
// holds when the test ends, so test programs run side by side never share a file.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix) {
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = ::getpid();
#endif
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = std::filesystem::temp_directory_path() /
            (prefix + "-" + info->name() + "-" + std::to_string(process));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TestFolder() { std::filesystem::remove_all(_path); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace orlivo::testkit
