#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/core_fixture.h"

namespace orlivo::testkit {

// What one run of the built orlivo-tool gave.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the built orlivo-tool (its path comes from the build) with files in the test's temporary
// directory; a fresh application context as in every core test.
class ToolTest : public CoreTest {
 protected:
  ~ToolTest() override {
    for (const std::string& path : _paths) {
      std::remove(path.c_str());
    }
  }

  // Per process, so test programs that ctest runs side by side never share a file; removed when
  // the test ends.
  std::string tempPath(const std::string& name) {
    std::string path =
        ::testing::TempDir() + "orlivo_tool_" + std::to_string(::getpid()) + "_" + name;
    _paths.push_back(path);
    return path;
  }

  ToolRun tool(const std::string& arguments) {
    std::string out = tempPath("stdout.txt");
    std::string err = tempPath("stderr.txt");
    std::string command =
        std::string(ORLIVO_TOOL_PATH) + " " + arguments + " >" + out + " 2>" + err;
    int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readText(out);
    run.err = readText(err);
    return run;
  }

 private:
  std::vector<std::string> _paths;
};

}  // namespace orlivo::testkit
