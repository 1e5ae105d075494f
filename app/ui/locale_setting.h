#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/platform/observable.h"

namespace orlivo {

// The language the user chose explicitly for this run (never stored between runs). Only the
// settings page's language buttons write it; an empty language code means "no choice yet", and
// the operating system's languages decide.
class LocaleSetting : public Observable {
 public:
  const std::string& languageCode() const { return _languageCode; }
  const std::string& countryCode() const { return _countryCode; }
  void setLanguageCode(std::string code) { _languageCode = std::move(code); }
  void setCountryCode(std::string code) { _countryCode = std::move(code); }

  // (language, country) when a language was chosen; none otherwise.
  std::optional<std::pair<std::string, std::string>> locale() const;

 private:
  std::string _languageCode;
  std::string _countryCode;
};

}  // namespace orlivo
