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

TEST(Utf8, TrimRemovesUnicodeWhiteSpaceOnlyAtTheEnds) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"\xC2\xA0", ""},                    // no-break space alone
      {"\xE2\x80\x80\xE2\x80\x8A", ""},    // en quad, hair space
      {"\xC2\xA0Sub\xE2\x80\x83", "Sub"},  // em space at the end
      {"\xE2\x80\x89"
       "Door L\xE3\x80\x80 ",
       "Door L"},  // thin space, ideographic space
      {"A\xC2\xA0"
       "B",
       "A\xC2\xA0"
       "B"},                             // inside a name: kept
      {"\xE2\x80\x8B", "\xE2\x80\x8B"},  // zero-width space is no space
      {"\xE2\x80\x8BX", "\xE2\x80\x8BX"},
      {" \xE9\xAB\x98\xE9\x9F\xB3 ", "\xE9\xAB\x98\xE9\x9F\xB3"},  // CJK letters end in 0x80..0xBF
      {"\xF0\x9F\x8E\xB5\xC2\xA0", "\xF0\x9F\x8E\xB5"},            // a four-byte character before
      {"\xA0", "\xA0"},                                            // a stray continuation byte
      {"X\xC2", "X\xC2"},                                          // a truncated character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed(c.text), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace orlivo
