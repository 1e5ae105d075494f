#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orlivo {

// Every failure the readers, the file layer, the link and the tool report, one code each. The
// numbers are part of the log format ("E201 cannot open the file"): a code keeps its number for
// good, a new one takes a free number in its group, and a retired number is not reused. The
// user's text for each code, in English and Chinese, is in error_texts.cpp. The codes are listed
// once, here: the enum and kAllErrorCodes are made from this list.
#define ORLIVO_ERROR_CODES(X)                                                                \
  /* A failure described by free text only, from code not (yet) given a code of its own. */  \
  X(kInvalidInput, 1)                                                                        \
                                                                                             \
  /* Reading bytes: the byte reader, the preset, journal and memory file readers, frames. */ \
  X(kTruncated, 101)                                                                         \
  X(kMalformedText, 102)                                                                     \
  X(kValueOutOfRange, 103)                                                                   \
  X(kOutOfRange, 104)                                                                        \
  X(kValueAboveLimit, 105)                                                                   \
  X(kTrailingBytes, 106)                                                                     \
  X(kBadChecksum, 107)                                                                       \
  X(kUnknownCode, 108)                                                                       \
  X(kMissingPayload, 109)                                                                    \
  X(kHeaderTruncated, 110)                                                                   \
  X(kNotAPresetFile, 111)                                                                    \
  X(kUnsupportedVersion, 112)                                                                \
  X(kJournalTooShort, 113)                                                                   \
  X(kNotAJournal, 114)                                                                       \
  X(kUnknownJournalVersion, 115)                                                             \
  X(kJournalPresetUnreadable, 116)                                                           \
  X(kNoJournal, 117)                                                                         \
  X(kJournalOfAnotherProcessor, 118)                                                         \
  X(kNotAMemoryFile, 119)                                                                    \
  X(kVersionMissing, 120)                                                                    \
                                                                                             \
  /* Files. */                                                                               \
  X(kFileNotOpened, 201)                                                                     \
  X(kFileNotReadable, 202)                                                                   \
  X(kTemporaryNotCreated, 203)                                                               \
  X(kTemporaryNotWritten, 204)                                                               \
  X(kRenameFailed, 205)                                                                      \
  X(kNoBackupsFolder, 206)                                                                   \
  X(kBackupsFolderNotCreated, 207)                                                           \
  X(kTooManyBackups, 208)                                                                    \
  X(kMemoryFileNotOpened, 209)                                                               \
  X(kFileNotWritable, 210)                                                                   \
  X(kWriteFailed, 211)                                                                       \
  X(kMemoryFileNotReplaced, 212)                                                             \
  X(kPathNotReadable, 213)                                                                   \
  X(kNotAFolder, 214)                                                                        \
  X(kFileChanged, 215)                                                                       \
                                                                                             \
  /* Measurement files (text): the line is in Error::line. */                                \
  X(kUtf16Text, 301)                                                                         \
  X(kNotUtf8Text, 302)                                                                       \
  X(kOneColumn, 303)                                                                         \
  X(kFieldCountChanges, 304)                                                                 \
  X(kTooManyRows, 305)                                                                       \
  X(kNotANumber, 306)                                                                        \
  X(kDecimalComma, 307)                                                                      \
  X(kFrequencyNotPositive, 308)                                                              \
  X(kFrequencyNotIncreasing, 309)                                                            \
  X(kNoDataRows, 310)                                                                        \
  X(kTooFewPoints, 311)                                                                      \
                                                                                             \
  /* The link to the processor (the Bluetooth LE plug-in's answers). */                      \
  X(kLinkRequestFailed, 401)                                                                 \
  X(kBadAnswer, 402)                                                                         \
                                                                                             \
  /* Messages built from names and arguments (the tool's frame command). */                  \
  X(kUnknownMessage, 501)                                                                    \
  X(kMissingArgument, 502)                                                                   \
  X(kArgumentOutOfRange, 503)                                                                \
                                                                                             \
  /* JSON documents (the tool's pack). */                                                    \
  X(kNotJson, 601)                                                                           \
  X(kJsonMissing, 602)                                                                       \
  X(kJsonNotObject, 603)                                                                     \
  X(kJsonNotArray, 604)                                                                      \
  X(kJsonNotInteger, 605)                                                                    \
  X(kJsonNotBoolean, 606)                                                                    \
  X(kJsonTextTooLong, 607)                                                                   \
                                                                                             \
  /* The tool's options. */                                                                  \
  X(kBadOption, 701)                                                                         \
  X(kNothingInRange, 702)

#define ORLIVO_ERROR_CODE_ENUMERATOR(name, number) name = number,
enum class ErrorCode : int { kNone = 0, ORLIVO_ERROR_CODES(ORLIVO_ERROR_CODE_ENUMERATOR) };
#undef ORLIVO_ERROR_CODE_ENUMERATOR

#define ORLIVO_ERROR_CODE_ITEM(name, number) ErrorCode::name,
// Every code but kNone, in the order of the list.
inline constexpr ErrorCode kAllErrorCodes[] = {ORLIVO_ERROR_CODES(ORLIVO_ERROR_CODE_ITEM)};
#undef ORLIVO_ERROR_CODE_ITEM

// One failure: its code, the offending values the text names (in the order the text names them:
// a field, a value, a limit), and where it was found: the byte offset in binary input, the line
// (1-based) and column (1-based field) in text input, and the file when the reader knows it.
struct Error {
  ErrorCode code = ErrorCode::kNone;
  std::vector<std::string> values;
  std::size_t offset = 0;
  int line = 0;
  int column = 0;
  std::string file;

  bool operator==(const Error&) const = default;
};

// The error of a code and its values, found nowhere in particular.
inline Error makeError(ErrorCode code, std::vector<std::string> values = {}) {
  return Error{code, std::move(values), 0, 0, 0, {}};
}

}  // namespace orlivo
