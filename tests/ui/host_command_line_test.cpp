// The host hands the application its arguments without the program path, byte for byte (UTF-8).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/command_line.h"

namespace orlivo::host {
namespace {

TEST(HostCommandLine, DropsTheProgramPathAndKeepsUtf8) {
  std::string program = "/opt/orlivo/Orlivo";
  std::string lang = "--lang";
  std::string zh = "zh";
  std::string preset = "左前.tuner";
  std::string empty;
  char* argv[] = {program.data(), lang.data(), zh.data(), preset.data(), empty.data(), nullptr};
  EXPECT_EQ(commandLineArguments(5, argv),
            (std::vector<std::string>{"--lang", "zh", "左前.tuner", ""}));
  EXPECT_TRUE(commandLineArguments(1, argv).empty());
  EXPECT_TRUE(commandLineArguments(0, argv).empty());
}

}  // namespace
}  // namespace orlivo::host
