#pragma once

#include <string>

#include "app/platform/error.h"

namespace orlivo {

// The languages of the user's texts.
enum class Language { kEnglish, kChinese };

// The code's sentence in the language, with the error's values filled in, after "line N: " when
// the error names a line: "line 12: \"8O\" is not a number", "第 12 行：“8O” 不是数字". The
// English text is what the application and orlivo-tool have always shown.
std::string errorText(const Error& error, Language language);

// The whole line for a report: the file (when known) and ": ", the text, and " at byte N" when the
// error names a byte offset above 0. orlivo-tool prints it in English after "orlivo-tool: ".
std::string errorLine(const Error& error, Language language);

// The stable printable form of a code in diagnostic lines: "E" and its number ("E201").
std::string errorCodeTag(ErrorCode code);

// A diagnostic line's form: the code's tag and the English line ("E201 cannot open the file").
std::string errorLogText(const Error& error);

// Whether the table has the code's texts (every listed code has; tests check it).
bool hasErrorTexts(ErrorCode code);

}  // namespace orlivo
