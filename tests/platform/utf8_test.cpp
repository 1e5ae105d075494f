#include "app/platform/utf8.h"

#include <gtest/gtest.h>

#include "app/platform/byte_writer.h"

namespace orlivo {
namespace {

TEST(Utf8, TruncationNeverSplitsACharacter) {
  const std::string fourCjk = "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97";  // 12 bytes
  EXPECT_EQ(truncateUtf8(fourCjk, 10), fourCjk.substr(0, 9));
  EXPECT_EQ(truncateUtf8("ABCDEFGHIJK", 10), "ABCDEFGHIJ");
  EXPECT_EQ(truncateUtf8("AB", 10), "AB");
  Bytes field = ByteWriter().nameField(fourCjk, 10).take();
  ASSERT_EQ(field.size(), 10u);
  EXPECT_EQ(field[9], 0) << "the cut character's bytes are replaced by padding";
}

TEST(Utf8, ValidationRejectsMalformedSequences) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"\xE4\xB8\xAD", true},       // CJK
      {"\xF0\x9F\x8E\xB5", true},   // outside the BMP
      {"\xC3\x28", false},          // bad continuation
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE4\xB8", false},          // truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(Utf8, TrimRemovesAsciiAndIdeographicSpace) {
  EXPECT_EQ(trimmed("   "), "");
  EXPECT_EQ(trimmed("  SUB \t"), "SUB");
  EXPECT_EQ(trimmed("\xE3\x80\x80"
                    "Front L"
                    "\xE3\x80\x80"),
            "Front L");
}

}  // namespace
}  // namespace orlivo
