// The file to open is the first argument that is neither an option nor the value of one, whoever's
// option it is: a value of Qt's or a plug-in's must not be offered for import.
#include "app/ui/command_line_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orlivo {
namespace {

// One command line and what parse() must make of it. An empty openPath means that no argument was
// left over as a file.
struct OpenPathCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<std::string> openPath;
  bool sharesItsWindow;
};

class OpenPathArguments : public ::testing::TestWithParam<OpenPathCase> {};

// The lists hold no program name: their first entry is already the first real argument.
TEST_P(OpenPathArguments, FindTheFileAndWhetherTheStartSharesItsWindow) {
  const CommandLineOptions options = CommandLineOptions::parse(GetParam().arguments);
  EXPECT_EQ(options.openPath, GetParam().openPath);
  EXPECT_EQ(options.sharesItsWindow(), GetParam().sharesItsWindow);
}

// AmongOptions shows the rule at work: --simulator stands alone, --lang takes "zh" with it, and
// the path is the first argument left. An unknown flag takes nothing with it, so the name after
// --whatever is the file. A value joined by "=" belongs to its option, and after "--" even a name
// that begins with dashes is a file. The expected sharesItsWindow is false in exactly the cases
// that pass --screenshot or --gallery, whether or not they also name a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenPathArguments,
    ::testing::Values(
        OpenPathCase{"Nothing", {}, std::nullopt, true},
        OpenPathCase{"FileAlone", {"car.tuner"}, "car.tuner", true},
        OpenPathCase{"ChineseName", {"/home/李/车载.tuner"}, "/home/李/车载.tuner", true},
        OpenPathCase{"AmongOptions",
                     {"--simulator", "--lang", "zh", "C:\\Presets\\car.tuner", "--verbose"},
                     "C:\\Presets\\car.tuner",
                     true},
        OpenPathCase{"FirstOfTwo", {"a.tuner", "b.tuner"}, "a.tuner", true},
        OpenPathCase{
            "OwnOptionValues", {"--lang", "en", "--screenshot", "shot.png"}, std::nullopt, false},
        OpenPathCase{"PluginValues",
                     {"--simulator-state", "memory.bin", "--simulator-password", "123456",
                      "--simulator-protocol", "1", "car.tuner"},
                     "car.tuner",
                     true},
        OpenPathCase{
            "AdapterValue", {"--bluetooth-adapter", "hci1", "car.tuner"}, "car.tuner", true},
        OpenPathCase{"AdapterValueAlone", {"--bluetooth-adapter", "hci1"}, std::nullopt, true},
        OpenPathCase{
            "QtValues",
            {"-platform", "offscreen", "--style", "fusion", "-qwindowtitle", "x", "car.tuner"},
            "car.tuner",
            true},
        OpenPathCase{"QtValueWithEquals", {"-platform=offscreen"}, std::nullopt, true},
        OpenPathCase{"UnknownFlagsAreSkipped", {"--whatever", "car.tuner"}, "car.tuner", true},
        OpenPathCase{"AfterDoubleDash", {"--", "--odd.tuner"}, "--odd.tuner", true},
        OpenPathCase{"EmptyArgumentIsNoFile", {"", "car.tuner"}, "car.tuner", true},
        OpenPathCase{
            "WithScreenshot", {"car.tuner", "--screenshot", "shot.png"}, "car.tuner", false},
        OpenPathCase{"ScreenshotWithEquals", {"--screenshot=car.tuner"}, std::nullopt, false},
        OpenPathCase{"WithGallery", {"--gallery", "car.tuner"}, "car.tuner", false}),
    [](const ::testing::TestParamInfo<OpenPathCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orlivo
