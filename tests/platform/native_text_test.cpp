// Paths are UTF-8 inside the application and the system's own form at the file system.
#include "app/platform/native_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orlivo {
namespace {

// Goes through std::filesystem::path and back, so a name that lost bytes on either leg would show.
TEST(NativeText, PathsKeepNonAsciiNamesBothWays) {
  const std::string names[] = {"预设/车 1.tuner", "Привет.tuner", "plain.tuner", "🎵"};
  for (const std::string& name : names) {
    EXPECT_EQ(utf8FromPath(pathFromUtf8(name)), name);
  }
  const std::filesystem::path path = pathFromUtf8("预设/车 1.tuner");
  EXPECT_EQ(utf8FromPath(path.filename()), "车 1.tuner");
  EXPECT_EQ(utf8FromPath(path.parent_path()), "预设");
#ifdef _WIN32
  // The forward slash stays as it was given; it is not turned into a backslash.
  EXPECT_EQ(path.native(), L"\u9884\u8bbe/\u8f66 1.tuner");
#else
  EXPECT_EQ(path.native(), "预设/车 1.tuner");
#endif
}

#ifdef _WIN32

TEST(NativeText, MalformedTextIsReplacedUnlessTheConversionIsStrict) {
  // The literal is split because a hex escape would otherwise take the following b as another
  // digit.
  EXPECT_EQ(wideFromUtf8("a\xFF"
                         "b"),
            L"a\uFFFDb");
  // A lone surrogate has no UTF-8 form, so U+FFFD, the bytes EF BF BD, stands in for it.
  EXPECT_EQ(utf8FromWide(L"a\xD800"
                         L"b"),
            "a\xEF\xBF\xBD"
            "b");
  // Strict conversion gives up the whole text, including the good letters around the fault.
  EXPECT_EQ(utf8FromWide(L"a\xD800"
                         L"b",
                         /*strict=*/true),
            "");
  EXPECT_EQ(utf8FromWide(L"\u8f66", /*strict=*/true), "车");
  EXPECT_EQ(wideFromUtf8(""), L"");
}

#else

TEST(NativeText, BytesThatAreNotUtf8PassUnchanged) {
  // A POSIX file name is plain bytes, so it must survive even when it is not text.
  const std::string bytes =
      "a\xFF"
      "b";
  EXPECT_EQ(pathFromUtf8(bytes).native(), bytes);
  EXPECT_EQ(utf8FromPath(std::filesystem::path(bytes)), bytes);
}

#endif

}  // namespace
}  // namespace orlivo
