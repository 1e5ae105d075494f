/*
 * Turns an Error into text a person can read, in English or Chinese. One constant table pairs each
 * code with a sentence pattern per language; errorText finds the row, fills in the error's values
 * and puts the line number in front. errorLine wraps that result with the file before it and the
 * byte offset after it, and errorLogText puts the numeric code tag before the English form of that
 * line. Nothing here keeps changing state, so the calls can come in any order.
 */
#include "app/platform/error_texts.h"

#include <string_view>

namespace orlivo {

namespace {

// One code's sentence in both languages; {0}, {1} and {2} stand for the error's values.
struct TextRow {
  // The search key: rowOf returns the first match, so a second row with the same code would never
  // be used.
  ErrorCode code;
  // Both patterns are views of string literals, which live as long as the program, so a row can be
  // handed out by pointer.
  std::string_view english;
  std::string_view chinese;
};

// A number in a pattern picks a value by its position in Error::values, not by its order in the
// sentence, so a translation may reorder them: kFrequencyNotIncreasing shows {0} first in English
// and {1} first in Chinese. Both patterns of a row must agree on what each number means, and so
// must the code that builds the error.
constexpr TextRow kTexts[] = {
    {ErrorCode::kInvalidInput, "{0}", "输入无效：{0}"},

    {ErrorCode::kTruncated, "input ends before {0}", "数据在“{0}”之前就结束了"},
    {ErrorCode::kMalformedText, "malformed UTF-8 in {0}", "“{0}”中的 UTF-8 编码有误"},
    {ErrorCode::kValueOutOfRange, "{0} {1} out of range", "{0} {1} 超出范围"},
    {ErrorCode::kOutOfRange, "{0} out of range", "{0} 超出范围"},
    {ErrorCode::kValueAboveLimit, "{0} {1} above {2}", "{0} {1} 大于 {2}"},
    {ErrorCode::kTrailingBytes, "bytes after the preset", "预设之后还有多余的字节"},
    {ErrorCode::kBadChecksum, "journal damaged (checksum)", "日志已损坏（校验和不符）"},
    {ErrorCode::kUnknownCode, "unknown message code", "未知的消息代码"},
    {ErrorCode::kMissingPayload, "acknowledgement without payload", "确认消息没有内容"},
    {ErrorCode::kHeaderTruncated, "file ends before its header", "文件在文件头之前就结束了"},
    {ErrorCode::kNotAPresetFile, "not a preset file (no \"TUNER\" at the start)",
     "不是预设文件（开头没有“TUNER”）"},
    {ErrorCode::kUnsupportedVersion, "unsupported preset version {0}", "不支持的预设版本 {0}"},
    {ErrorCode::kJournalTooShort, "journal too short", "日志太短"},
    {ErrorCode::kNotAJournal, "not a journal", "不是日志文件"},
    {ErrorCode::kUnknownJournalVersion, "unknown journal version {0}", "未知的日志版本 {0}"},
    {ErrorCode::kJournalPresetUnreadable, "the journal's preset does not read",
     "日志中的预设无法读取"},
    {ErrorCode::kNoJournal, "no journal of this processor", "没有这台处理器的日志"},
    {ErrorCode::kJournalOfAnotherProcessor, "the journal belongs to another processor",
     "该日志属于另一台处理器"},
    {ErrorCode::kNotAMemoryFile, "not a memory file of this simulator", "不是此模拟器的存储文件"},
    {ErrorCode::kVersionMissing, "file ends before its version", "文件在版本号之前就结束了"},

    {ErrorCode::kFileNotOpened, "cannot open the file", "无法打开文件"},
    {ErrorCode::kFileNotReadable, "cannot read the file", "无法读取文件"},
    {ErrorCode::kTemporaryNotCreated, "cannot create a temporary file in the target folder",
     "无法在目标文件夹中创建临时文件"},
    {ErrorCode::kTemporaryNotWritten, "cannot write the temporary file", "无法写入临时文件"},
    {ErrorCode::kRenameFailed, "cannot replace the file: {0}", "无法替换文件：{0}"},
    {ErrorCode::kNoBackupsFolder, "no folder for backups", "没有存放备份的文件夹"},
    {ErrorCode::kBackupsFolderNotCreated, "cannot create the backups folder {0}",
     "无法创建备份文件夹 {0}"},
    {ErrorCode::kTooManyBackups, "too many backups within one second", "一秒内的备份太多"},
    {ErrorCode::kMemoryFileNotOpened, "cannot open the memory file", "无法打开存储文件"},
    {ErrorCode::kFileNotWritable, "cannot write {0}", "无法写入 {0}"},
    {ErrorCode::kWriteFailed, "write failed", "写入失败"},
    {ErrorCode::kMemoryFileNotReplaced, "cannot replace the memory file: {0}",
     "无法替换存储文件：{0}"},
    {ErrorCode::kPathNotReadable, "cannot read {0}", "无法读取 {0}"},
    {ErrorCode::kNotAFolder, "not a folder", "不是文件夹"},
    {ErrorCode::kFileChanged, "the file changed while it was read", "读取期间文件被更改了"},

    {ErrorCode::kUtf16Text, "UTF-16 text: save the export as UTF-8",
     "UTF-16 文本：请将导出文件保存为 UTF-8"},
    {ErrorCode::kNotUtf8Text, "not UTF-8 text", "不是 UTF-8 文本"},
    {ErrorCode::kOneColumn, "one column only: a row needs a frequency and a level",
     "只有一列：每行需要频率和电平"},
    {ErrorCode::kFieldCountChanges, "{0} fields where line {1} has {2}",
     "有 {0} 个字段，而第 {1} 行有 {2} 个"},
    {ErrorCode::kTooManyRows, "more than {0} data rows", "数据行超过 {0} 行"},
    {ErrorCode::kNotANumber, "{0} is not a number", "{0} 不是数字"},
    {ErrorCode::kDecimalComma, "{0} is not a number (use a decimal point, not a comma)",
     "{0} 不是数字（请使用小数点，而不是逗号）"},
    {ErrorCode::kFrequencyNotPositive, "frequency must be above 0 Hz", "频率必须大于 0 Hz"},
    {ErrorCode::kFrequencyNotIncreasing,
     "frequencies go down ({0} Hz after {1} Hz): rows must be in rising frequency",
     "频率下降（{1} Hz 之后是 {0} Hz）：各行的频率必须递增"},
    {ErrorCode::kNoDataRows, "no data rows", "没有数据行"},
    {ErrorCode::kTooFewPoints, "one frequency only: a response needs at least two",
     "只有一个频率：响应至少需要两个频率"},

    {ErrorCode::kLinkRequestFailed, "{0} failed: {1}", "{0} 请求失败：{1}"},
    {ErrorCode::kBadAnswer, "answer is not a boolean", "应答不是布尔值"},

    {ErrorCode::kUnknownMessage, "unknown message {0}", "未知消息 {0}"},
    {ErrorCode::kMissingArgument, "missing argument {0}", "缺少参数 {0}"},
    {ErrorCode::kArgumentOutOfRange, "{0} must be {1}..{2}", "{0} 必须在 {1}..{2} 之间"},

    {ErrorCode::kNotJson, "not a JSON document", "不是 JSON 文档"},
    {ErrorCode::kJsonMissing, "{0}: missing", "{0}：缺失"},
    {ErrorCode::kJsonNotObject, "{0}: expected an object", "{0}：应为对象"},
    {ErrorCode::kJsonNotArray, "{0}: expected an array of {1}", "{0}：应为含 {1} 项的数组"},
    {ErrorCode::kJsonNotInteger, "{0}: expected an integer {1}..{2}",
     "{0}：应为 {1}..{2} 之间的整数"},
    {ErrorCode::kJsonNotBoolean, "{0}: expected true or false", "{0}：应为 true 或 false"},
    {ErrorCode::kJsonTextTooLong, "{0}: expected a text of at most {1} UTF-8 bytes",
     "{0}：应为最多 {1} 个 UTF-8 字节的文本"},

    {ErrorCode::kBadOption, "{0}", "选项有误：{0}"},
    {ErrorCode::kNothingInRange,
     "no point of the measurement and the target lies within --range {0}",
     "测量和目标在 --range {0} 之内没有任何点"},
};

// Scans from the top; with one row per code, row order affects only the time taken. Null means the
// code has no row, which errorText answers with a fallback sentence and hasErrorTexts reports as
// false.
const TextRow* rowOf(ErrorCode code) {
  for (const TextRow& row : kTexts) {
    if (row.code == code) {
      return &row;
    }
  }
  return nullptr;
}

// The sentence with {N} replaced by the N-th value (empty when the error has fewer).
std::string filled(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  // Only a first guess at the room the values need; longer ones make the string grow.
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder is exactly a brace, one digit and a brace, so the highest index is 9 and
    // "{10}" would be copied as plain text. The length test stands before the reads at i + 1 and i
    // + 2, which keeps a brace near the end from reading past the pattern.
    const bool placeholder = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' &&
                             pattern[i + 1] <= '9' && pattern[i + 2] == '}';
    if (!placeholder) {
      out += pattern[i];
      continue;
    }
    const auto index = static_cast<std::size_t>(pattern[i + 1] - '0');
    if (index < values.size()) {
      // The value goes straight to the output and is not scanned again, so a value that itself
      // contains "{1}" appears as it is.
      out += values[index];
    }
    // Skips the digit and the closing brace; the loop's ++i then moves on. In "{0} {1}", i goes
    // from 0 to 2 and then to 3, the space.
    i += 2;
  }
  return out;
}

}  // namespace

bool hasErrorTexts(ErrorCode code) { return rowOf(code) != nullptr; }

std::string errorText(const Error& error, Language language) {
  const bool chinese = language == Language::kChinese;
  const TextRow* row = rowOf(error.code);
  std::string sentence;
  if (row == nullptr) {
    // A code without a row, kNone included, still gives a sentence, so callers need not check
    // hasErrorTexts first.
    sentence = chinese ? "未知错误" : "unknown error";
  } else {
    sentence = filled(chinese ? row->chinese : row->english, error.values);
  }
  // Zero or less means the error names no line, and the sentence stands alone.
  if (error.line <= 0) {
    return sentence;
  }
  const std::string line = std::to_string(error.line);
  return chinese ? "第 " + line + " 行：" + sentence : "line " + line + ": " + sentence;
}

std::string errorLine(const Error& error, Language language) {
  const bool chinese = language == Language::kChinese;
  std::string text;
  if (!error.file.empty()) {
    text = error.file + (chinese ? "：" : ": ");
  }
  text += errorText(error, language);
  if (error.offset > 0) {
    const std::string at = std::to_string(error.offset);
    text += chinese ? "（第 " + at + " 字节）" : " at byte " + at;
  }
  return text;
}

// The tag is the enumerator's numeric value, so renumbering ErrorCode changes the tags in
// diagnostic lines.
std::string errorCodeTag(ErrorCode code) { return "E" + std::to_string(static_cast<int>(code)); }

std::string errorLogText(const Error& error) {
  return errorCodeTag(error.code) + " " + errorLine(error, Language::kEnglish);
}

}  // namespace orlivo
