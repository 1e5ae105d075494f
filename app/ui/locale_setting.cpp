#include "app/ui/locale_setting.h"

#include "app/platform/app_context.h"

namespace orlivo {

LocaleSetting& LocaleSetting::instance() { return AppContext::current().get<LocaleSetting>(); }

std::optional<std::pair<std::string, std::string>> LocaleSetting::locale() const {
  if (_languageCode.empty()) {
    return std::nullopt;
  }
  return std::make_pair(_languageCode, _countryCode);
}

}  // namespace orlivo
