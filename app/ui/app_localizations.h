#pragma once

#include <string>
#include <string_view>

namespace orlivo {

// The language marker the texts are chosen by: exactly two variants, English and Chinese. It
// carries no texts; every text stands inline as an (English, Chinese) pair where it is used.
class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;
  // "en" or "zh".
  virtual std::string_view languageCode() const = 0;
  bool isChinese() const { return languageCode() == "zh"; }

  // The marker for a language code ("en" or "zh", country ignored; deprecated codes are mapped
  // to their current ones first). Any other code is a programming error: throws
  // std::invalid_argument naming the language.
  static const AppLocalizations& lookup(std::string_view languageCode);
  // True exactly for the language codes "en" and "zh".
  static bool isSupported(std::string_view languageCode);
  // Lower-cased code with deprecated codes replaced by their current ones ("iw" -> "he").
  static std::string canonicalLanguageCode(std::string_view languageCode);
};

class AppLocalizationsEn final : public AppLocalizations {
 public:
  std::string_view languageCode() const override { return "en"; }
};

class AppLocalizationsZh final : public AppLocalizations {
 public:
  std::string_view languageCode() const override { return "zh"; }
};

}  // namespace orlivo
