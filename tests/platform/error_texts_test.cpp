// The one table of error texts: every code has its sentence in both languages, no two codes
// share one, and the Status that carries a code keeps the English text callers have always read.
#include "app/platform/error_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/platform/status.h"

namespace orlivo {
namespace {

// Values for every placeholder, so a sentence is compared with its values in place.
Error withValues(ErrorCode code) { return makeError(code, {"A", "B", "C"}); }

TEST(ErrorTexts, EveryCodeHasItsOwnEnglishAndChineseText) {
  std::map<std::string, ErrorCode> english;
  std::map<std::string, ErrorCode> chinese;
  std::set<int> numbers;
  for (ErrorCode code : kAllErrorCodes) {
    SCOPED_TRACE(errorCodeTag(code));
    EXPECT_TRUE(hasErrorTexts(code)) << "a code without its row in the table";
    EXPECT_TRUE(numbers.insert(static_cast<int>(code)).second) << "a number used twice";
    const std::string en = errorText(withValues(code), Language::kEnglish);
    const std::string zh = errorText(withValues(code), Language::kChinese);
    EXPECT_FALSE(en.empty());
    EXPECT_FALSE(zh.empty());
    EXPECT_NE(en, zh) << "the Chinese row repeats the English one";
    // Free text in English (kInvalidInput, kBadOption: the text is the value itself) is told
    // apart by its code and its Chinese text.
    EXPECT_TRUE(en == "A" || english.emplace(en, code).second)
        << "the same English text as " << errorCodeTag(english[en]);
    EXPECT_TRUE(chinese.emplace(zh, code).second)
        << "the same Chinese text as " << errorCodeTag(chinese[zh]);
  }
  EXPECT_FALSE(hasErrorTexts(ErrorCode::kNone));
}

TEST(ErrorTexts, ValuesLineFileAndOffsetAreFilledIn) {
  Error error = makeError(ErrorCode::kFieldCountChanges, {"2", "1", "3"});
  error.line = 4;
  EXPECT_EQ(errorText(error, Language::kEnglish), "line 4: 2 fields where line 1 has 3");
  EXPECT_EQ(errorText(error, Language::kChinese), "第 4 行：有 2 个字段，而第 1 行有 3 个");
  error.file = "car.txt";
  EXPECT_EQ(errorLine(error, Language::kEnglish), "car.txt: line 4: 2 fields where line 1 has 3");

  Error truncated = makeError(ErrorCode::kTruncated, {"output name"});
  truncated.offset = 22004;
  truncated.file = "a.tuner";
  EXPECT_EQ(errorLine(truncated, Language::kEnglish),
            "a.tuner: input ends before output name at byte 22004");
  EXPECT_EQ(errorLogText(truncated), "E101 a.tuner: input ends before output name at byte 22004");
}

TEST(ErrorTexts, AStatusCarriesItsCodeAndItsEnglishText) {
  const Status status = Status::failure(ErrorCode::kUnsupportedVersion, {"7"}, 5);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.code(), ErrorCode::kUnsupportedVersion);
  EXPECT_EQ(status.message(), "unsupported preset version 7");
  EXPECT_EQ(status.offset(), 5U);
  EXPECT_EQ(status.describe(), "E112 unsupported preset version 7 at byte 5");

  const Status text = Status::failure("something odd", 3);
  EXPECT_EQ(text.code(), ErrorCode::kInvalidInput);
  EXPECT_EQ(text.message(), "something odd");

  EXPECT_TRUE(Status::success().ok());
  EXPECT_EQ(Status::success().code(), ErrorCode::kNone);
  EXPECT_EQ(Status::success().describe(), "ok");
}

}  // namespace
}  // namespace orlivo
