#pragma once

#include <string>
#include <vector>

#include "app/platform/app_context.h"
#include "app/ui/app_localizations.h"
#include "app/ui/locale_setting.h"

namespace orlivo {

// Decides which language is shown: the user's explicit choice (LocaleSetting) when there is one,
// otherwise the first of the operating system's preferred languages that the application
// supports, otherwise Chinese (the first supported language).
class ActiveLanguage {
 public:
  // Follows the user's choice in `setting`, which must outlive it.
  using Collaborators = orlivo::Collaborators<LocaleSetting>;
  explicit ActiveLanguage(const LocaleSetting& setting) : _setting(setting) {}

  // The operating system's preferred languages, best first, as BCP 47 tags ("en-US",
  // "zh-Hans-CN"). The command line's --lang replaces them for the run.
  void setSystemLanguages(std::vector<std::string> tags) { _systemLanguages = std::move(tags); }
  const std::vector<std::string>& systemLanguages() const { return _systemLanguages; }

  // The language in force for the user's choice as it stands.
  const AppLocalizations& current() const;
  bool isChinese() const { return current().isChinese(); }

  // The rule itself, for any setting and system list.
  static const AppLocalizations& resolve(const LocaleSetting& setting,
                                         const std::vector<std::string>& systemLanguages);

 private:
  const LocaleSetting& _setting;
  std::vector<std::string> _systemLanguages;
};

}  // namespace orlivo
