#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/platform/native_text.h"
#include "tests/support/core_fixture.h"

namespace orlivo::testkit {

// What one run of the built orlivo-tool gave.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string readText(const std::string& path) {
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One word of a command line in double quotes, as both shells take a path with spaces.
inline std::string shellQuoted(const std::string& word) { return "\"" + word + "\""; }

// Runs a UTF-8 command line through the system's shell; the command's exit code, or -1 when it
// did not exit.
inline int runShell(const std::string& commandLine) {
#ifdef _WIN32
  // The wide call keeps names the ANSI code page cannot hold; cmd /c drops the first and the
  // last quote of a line that starts with one, so an outer pair keeps the inner ones. -1 means
  // the shell itself could not be started (the tool exits 0, 1 or 2), which Wine on a busy
  // machine does now and then: that is tried again rather than taken for the tool's answer.
  const std::wstring line = wideFromUtf8("\"" + commandLine + "\"");
  int code = -1;
  for (int attempt = 0; attempt < 3 && code == -1; ++attempt) {
    code = _wsystem(line.c_str());
  }
  return code;
#else
  int status = std::system(commandLine.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// Runs the built orlivo-tool (its path comes from the build) with files in the test's temporary
// directory; a fresh application context as in every core test.
class ToolTest : public CoreTest {
 protected:
  ~ToolTest() override {
    std::error_code ignored;
    for (const std::string& path : _paths) {
      std::filesystem::remove_all(pathFromUtf8(path), ignored);
    }
  }

  // Per process, so test programs that ctest runs side by side never share a file; removed (a
  // folder with what it holds) when the test ends. UTF-8, like every path the tool takes.
  std::string tempPath(const std::string& name) {
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = ::getpid();
#endif
    std::string path =
        utf8FromPath(std::filesystem::temp_directory_path() /
                     pathFromUtf8("orlivo_tool_" + std::to_string(process) + "_" + name));
    _paths.push_back(path);
    return path;
  }

  ToolRun tool(const std::string& arguments) {
    std::string out = tempPath("stdout.txt");
    std::string err = tempPath("stderr.txt");
    // In the system's own form: cmd takes a leading slash for a switch.
    std::string program = utf8FromPath(pathFromUtf8(ORLIVO_TOOL_PATH).make_preferred());
    ToolRun run;
    run.exitCode = runShell(shellQuoted(program) + " " + arguments + " >" + shellQuoted(out) +
                            " 2>" + shellQuoted(err));
    run.out = readText(out);
    run.err = readText(err);
    return run;
  }

 private:
  std::vector<std::string> _paths;
};

}  // namespace orlivo::testkit
