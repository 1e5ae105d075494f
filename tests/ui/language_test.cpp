// The language rule: an explicit choice wins; otherwise the operating system's languages, and
// Chinese when none of them is supported. Texts follow a switch at the next redraw.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ui/active_language.h"
#include "app/ui/app_localizations.h"
#include "app/ui/bilingual.h"
#include "app/ui/command_line_options.h"
#include "app/ui/control_strip.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/locale_setting.h"
#include "app/ui/my_home_page.h"
#include "app/ui/veltrane_app.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::UiTest;

// One row of the rule. `system` lists the operating system's languages in order of preference, the
// most wanted first.
struct LanguageCase {
  const char* name;
  const char* chosen;  // LocaleSetting languageCode ("" = no choice)
  std::vector<std::string> system;
  const char* expected;
};

class LanguageRule : public UiTest, public ::testing::WithParamInterface<LanguageCase> {};

// Resolves from values built here, so the machine's own languages play no part. Setting "" as the
// code leaves the choice to `system`.
TEST_P(LanguageRule, PicksTheActiveLanguage) {
  const LanguageCase& c = GetParam();
  LocaleSetting setting;
  setting.setLanguageCode(c.chosen);
  EXPECT_EQ(ActiveLanguage::resolve(setting, c.system).languageCode(), c.expected);
}

// The rows take the first entry whose language is supported. {"fr-FR", "en-US", "zh-CN"} skips
// French and stops at English, so the Chinese entry behind it no longer counts. Region, script and
// a POSIX form such as zh_TW.UTF-8 do not change which language is matched.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageRule,
    ::testing::Values(LanguageCase{"EnglishSystem", "", {"en-US"}, "en"},
                      LanguageCase{"BritishSystem", "", {"en-GB", "zh-CN"}, "en"},
                      LanguageCase{"ChineseSystem", "", {"zh-Hans-CN"}, "zh"},
                      LanguageCase{"PosixChinese", "", {"zh_TW.UTF-8"}, "zh"},
                      LanguageCase{"OtherSystemFallsBackToChinese", "", {"fr-FR", "de-DE"}, "zh"},
                      LanguageCase{
                          "FirstSupportedPreferenceWins", "", {"fr-FR", "en-US", "zh-CN"}, "en"},
                      LanguageCase{"NoSystemLanguages", "", {}, "zh"},
                      LanguageCase{"EnglishChosenOnChineseSystem", "en", {"zh-CN"}, "en"},
                      LanguageCase{"ChineseChosenOnEnglishSystem", "zh", {"en-US"}, "zh"}),
    [](const auto& info) { return std::string(info.param.name); });

// Matching ignores case, and an empty code is not supported. The outdated code "iw" for Hebrew
// maps to "he" although neither is supported: making a code canonical is separate from supporting
// it.
TEST(AppLocalizations, SupportsExactlyEnglishAndChinese) {
  EXPECT_TRUE(AppLocalizations::isSupported("en"));
  EXPECT_TRUE(AppLocalizations::isSupported("ZH"));
  EXPECT_FALSE(AppLocalizations::isSupported("fr"));
  EXPECT_FALSE(AppLocalizations::isSupported(""));
  EXPECT_EQ(AppLocalizations::lookup("en").languageCode(), "en");
  EXPECT_TRUE(AppLocalizations::lookup("zh").isChinese());
  EXPECT_EQ(AppLocalizations::canonicalLanguageCode("iw"), "he");
}

// FAIL() returns from the test without reaching the catch below, so a lookup that does not throw
// is reported. The message must contain the code asked for; its other wording is free to change.
TEST(AppLocalizations, UnsupportedLookupNamesTheLanguage) {
  try {
    AppLocalizations::lookup("fr");
    FAIL() << "lookup of an unsupported language must throw";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("fr"), std::string::npos);
  }
}

// Both spellings, "--lang zh" and "--lang=en", are read. An unsupported language or a missing
// value leaves the option empty, so it does not act as a choice.
TEST(CommandLineOptions, LangForcesTheLanguageAndIgnoresOthers) {
  EXPECT_EQ(CommandLineOptions::parse({"--simulator", "--lang", "zh"}).language, "zh");
  EXPECT_EQ(CommandLineOptions::parse({"--lang=en"}).language, "en");
  EXPECT_FALSE(CommandLineOptions::parse({"--lang", "fr"}).language.has_value());
  EXPECT_FALSE(CommandLineOptions::parse({"--lang"}).language.has_value());
  CommandLineOptions shot = CommandLineOptions::parse({"--screenshot", "out.png", "--gallery"});
  EXPECT_EQ(shot.screenshotPath, "out.png");
  EXPECT_TRUE(shot.gallery);
}

class LanguageSwitch : public UiTest {};

// No choice is made at first, so the system list decides. After that the chosen language wins, and
// both forms of tr2 follow it without anything being rebuilt.
TEST_F(LanguageSwitch, FollowsTheSystemUntilAButtonIsPressed) {
  setSystemLanguages({"zh-CN"});
  EXPECT_EQ(tr2("CONNECT", "连接"), "连接");
  chooseLanguage("en");
  EXPECT_EQ(tr2("CONNECT", "连接"), "CONNECT");
  chooseLanguage("zh");
  EXPECT_EQ(tr2(BiText{"CONNECT", "连接"}), "连接");
}

// Compares pictures as well as label texts, because a button could return the new text and still
// show its old drawing.
TEST_F(LanguageSwitch, PageButtonsRepaintInTheNewLanguage) {
  VeltraneApp app(context);
  app.resize(1280, 600);
  showAndWait(&app);
  // Both lists are in page button order; index i must mean the same page in each.
  const QStringList english{"INPUT/OUTPUT", "EQ/XOVER", "DELAY/PHASE", "ABOUT"};
  const QStringList chinese{"输入/输出", "EQ/分频", "延时/相位", "关于"};
  ControlStrip* strip = app.homePage()->controlStrip();
  std::vector<QImage> before;
  for (int i = 0; i < ControlStrip::kPageCount; ++i) {
    EXPECT_EQ(strip->pageButton(i)->labelText(), english[i]);
    before.push_back(testkit::render(strip->pageButton(i)));
  }
  chooseLanguage("zh");
  for (int i = 0; i < ControlStrip::kPageCount; ++i) {
    EXPECT_EQ(strip->pageButton(i)->labelText(), chinese[i]);
    EXPECT_NE(testkit::render(strip->pageButton(i)), before[i]) << "page button " << i;
  }
  // Back in English the pictures must match the first ones exactly, so nothing of the Chinese
  // drawing may stay behind.
  chooseLanguage("en");
  for (int i = 0; i < ControlStrip::kPageCount; ++i) {
    EXPECT_EQ(testkit::render(strip->pageButton(i)), before[i]) << "page button " << i;
  }
}

}  // namespace
}  // namespace orlivo
