/*
 * Maps a language code to one of two constant markers, English or Chinese. The support check and
 * the lookup normalise the code the same way, so they agree; callers with arbitrary codes ask
 * isSupported first, because lookup throws.
 */
#include "app/ui/app_localizations.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace orlivo {

namespace {

// lookup hands out references to these two objects, so callers never own a marker.
const AppLocalizationsEn kEnglish;
const AppLocalizationsZh kChinese;

// ISO 639 codes withdrawn in favour of newer ones; the platforms still report some of them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDeprecatedCodes{{
    {"in", "id"},
    {"iw", "he"},
    {"ji", "yi"},
    {"jw", "jv"},
    {"mo", "ro"},
    {"tl", "fil"},
}};

}  // namespace

std::string AppLocalizations::canonicalLanguageCode(std::string_view languageCode) {
  std::string code;
  for (char c : languageCode) {
    // tolower is undefined for negative values, hence the cast through unsigned char.
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const auto& [old, current] : kDeprecatedCodes) {
    if (code == old) {
      return std::string(current);
    }
  }
  return code;
}

// The whole code is compared: "EN" passes but "en-US" does not, so ActiveLanguage cuts tags down
// to the language first.
bool AppLocalizations::isSupported(std::string_view languageCode) {
  std::string code = canonicalLanguageCode(languageCode);
  return code == "en" || code == "zh";
}

const AppLocalizations& AppLocalizations::lookup(std::string_view languageCode) {
  std::string code = canonicalLanguageCode(languageCode);
  if (code == "en") {
    return kEnglish;
  }
  if (code == "zh") {
    return kChinese;
  }
  throw std::invalid_argument("AppLocalizations: unsupported language \"" +
                              std::string(languageCode) + "\"");
}

}  // namespace orlivo
