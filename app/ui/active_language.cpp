#include "app/ui/active_language.h"

namespace orlivo {

namespace {

// The language subtag of a BCP 47 tag or POSIX locale name: "zh-Hans-CN" -> "zh", "en_US" -> "en".
std::string languageOf(const std::string& tag) {
  std::size_t end = tag.find_first_of("-_.@");
  return tag.substr(0, end);
}

}  // namespace

const AppLocalizations& ActiveLanguage::current() const {
  return resolve(_setting, _systemLanguages);
}

const AppLocalizations& ActiveLanguage::resolve(const LocaleSetting& setting,
                                                const std::vector<std::string>& systemLanguages) {
  if (auto locale = setting.locale()) {
    return AppLocalizations::lookup(locale->first);
  }
  for (const std::string& tag : systemLanguages) {
    std::string language = languageOf(tag);
    if (AppLocalizations::isSupported(language)) {
      return AppLocalizations::lookup(language);
    }
  }
  return AppLocalizations::lookup("zh");
}

}  // namespace orlivo
