// The program's arguments reach the application and the tool in UTF-8.
#include "app/platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlivo {
namespace {

#ifdef _WIN32

// argv holds the ANSI code page's reading of the arguments: the UTF-16 command line is the truth.
TEST(CommandLine, ComesFromTheWideCommandLine) {
  std::vector<std::string> all = utf8Arguments(0, nullptr);
  ASSERT_FALSE(all.empty());
  EXPECT_NE(all[0].find("platform_tests"), std::string::npos) << all[0];
  std::vector<std::string> withoutProgram = commandLineArguments(0, nullptr);
  EXPECT_EQ(withoutProgram, std::vector<std::string>(all.begin() + 1, all.end()));
}

#else

TEST(CommandLine, KeepsArgvByteForByteAndDropsTheProgramPathForTheApplication) {
  std::string program = "/opt/orlivo/Orlivo";
  std::string lang = "--lang";
  std::string zh = "zh";
  std::string preset = "预设/车 1.tuner";
  std::string empty;
  char* argv[] = {program.data(), lang.data(), zh.data(), preset.data(), empty.data(), nullptr};
  EXPECT_EQ(utf8Arguments(5, argv), (std::vector<std::string>{"/opt/orlivo/Orlivo", "--lang", "zh",
                                                              "预设/车 1.tuner", ""}));
  EXPECT_EQ(commandLineArguments(5, argv),
            (std::vector<std::string>{"--lang", "zh", "预设/车 1.tuner", ""}));
  EXPECT_TRUE(commandLineArguments(1, argv).empty());
  EXPECT_TRUE(commandLineArguments(0, argv).empty());
}

#endif

}  // namespace
}  // namespace orlivo
