/*
 * Pairs the chosen language with its country; a country alone yields no locale.
 */
#include "app/ui/locale_setting.h"

namespace orlivo {

std::optional<std::pair<std::string, std::string>> LocaleSetting::locale() const {
  if (_languageCode.empty()) {
    return std::nullopt;
  }
  return std::make_pair(_languageCode, _countryCode);
}

}  // namespace orlivo
