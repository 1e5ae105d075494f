/*
 * Looks up the report's fixed wording by position: an enum value or a source number is the index
 * of a row holding both languages, and pick chooses the column. Adding or moving a text therefore
 * means changing the enum and the table together. Mode names are put together from a word and a
 * number instead.
 */
#include "app/report/report_texts.h"

#include <array>
#include <cstddef>

namespace orlivo {

namespace {

struct TextPair {
  const char* english;
  const char* chinese;
};

// In the order of ReportText.
constexpr std::array<TextPair, 40> kTexts = {{
    {"Tuning report", "调音报告"},
    {"Date", "日期"},
    {"Amplifier", "功放型号"},
    {"Firmware", "固件版本"},
    {"Mode", "模式"},
    {"Input source", "输入源"},
    {"Master level", "总音量"},
    {"Routing", "路由"},
    {"Outputs", "输出"},
    {"Output", "输出"},
    {"Inputs", "输入"},
    {"Level", "电平"},
    {"Polarity", "相位"},
    {"normal", "正相"},
    {"inverted", "反相"},
    {"Delay", "延时"},
    {"High pass", "高通"},
    {"Low pass", "低通"},
    {"off", "关"},
    {"Mute", "静音"},
    {"muted", "已静音"},
    {"playing", "播放"},
    {"Equalizer", "均衡器"},
    {"flat", "平直"},
    {"Band", "频段"},
    {"Frequency", "频率"},
    {"Gain", "增益"},
    {"Q", "Q值"},
    {"not in use", "未启用"},
    {"Response", "频响"},
    {"Sum of the routed outputs", "已路由输出的合成频响"},
    {"Complex sum of every routed output's response with its level, polarity and delay.",
     "所有已路由输出的频响按其电平、相位和延时的复数相加。"},
    {"Outputs without an input, left out", "没有输入的输出（未列出）"},
    {"No output has an input in this mode.", "此模式下没有任何输出接有输入。"},
    {"Notes", "备注"},
    {"High ", "高电平"},
    {"Low ", "低电平"},
    {"Digital ", "数字"},
    {"Mix ", "混频"},
    {"Page", "页"},
}};

// Indexed by source number, so the row order carries meaning: source 3 is Optical Fiber.
constexpr std::array<TextPair, 8> kSources = {{
    {"High Level", "高电平"},
    {"Combiner", "合频"},
    {"Low Level", "低电平"},
    {"Optical Fiber", "光纤"},
    {"Coaxial", "同轴"},
    {"WiFi Pair", "WiFi配对"},
    {"WiFi Network", "WiFi网络"},
    {"WiFi Direct", "WiFi直连"},
}};

// Takes the count from the last enumerator, so kPage has to stay last. Only the counts are
// compared; rows in the wrong order still compile.
static_assert(kTexts.size() == static_cast<std::size_t>(ReportText::kPage) + 1,
              "one pair of texts for every ReportText");

// A language other than Chinese gets the English text.
std::string pick(const TextPair& pair, Language language) {
  return language == Language::kChinese ? pair.chinese : pair.english;
}

}  // namespace

// at() throws for a value outside the table.
std::string reportText(ReportText text, Language language) {
  return pick(kTexts.at(static_cast<std::size_t>(text)), language);
}

std::string reportModeName(int mode, Language language) {
  const std::string number = std::to_string(mode + 1);
  return language == Language::kChinese ? "模式" + number : "MODE " + number;
}

// The range test runs before the cast, so a negative number never turns into a huge index; source
// 8 gives "? 8".
std::string reportSourceName(int source, Language language) {
  if (source < 0 || source >= static_cast<int>(kSources.size())) {
    return "? " + std::to_string(source);
  }
  return pick(kSources[static_cast<std::size_t>(source)], language);
}

}  // namespace orlivo
