/*
 * Checks what loadBundledFonts returns and logs for a folder with one real font beside two other
 * files, and for a folder that does not exist. Both tests read the outcome from the returned count
 * and from the log text that the fixture captures.
 */
#include "app/ui/bundled_fonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/ui/support/ui_fixture.h"

namespace orlivo::testkit {
namespace {

using BundledFontsTest = UiTest;

// The system's own copy of a font every build machine has (the setup installs it).
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST_F(BundledFontsTest, AddsEveryFontOfTheFolderAndSkipsWhatIsNone) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QFile::copy(kSystemFont, folder.filePath("mono.ttf")));
  // The name looks like a font but the bytes are not one, so the loader must name it in the log
  // and leave it out of the count.
  QFile notAFont(folder.filePath("broken.otf"));
  ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
  notAFont.write("not a font at all");
  notAFont.close();
  QFile other(folder.filePath("readme.txt"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();

  Logger logger(log, LogModule::kUi);
  EXPECT_EQ(loadBundledFonts(folder.path(), logger), 1);
  EXPECT_TRUE(log.capturedContains("broken.otf is not a font"));
  EXPECT_FALSE(log.capturedContains("readme.txt"));
}

TEST_F(BundledFontsTest, AFolderThatIsNotThereLeavesTheSystemFonts) {
  Logger logger(log, LogModule::kUi);
  EXPECT_EQ(loadBundledFonts(QStringLiteral("/nonexistent/fonts"), logger), 0);
  EXPECT_FALSE(log.capturedContains("not a font"));
}

}  // namespace
}  // namespace orlivo::testkit
