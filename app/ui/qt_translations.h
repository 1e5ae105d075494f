#pragma once

#include <QTranslator>

namespace orlivo {

// Qt's own texts (its file dialogs, message boxes and standard menus) in the active language:
// Qt's Chinese translations while Chinese is shown, Qt's built-in English otherwise.
class QtTranslations {
 public:
  QtTranslations() = default;
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  // Installs or removes the Chinese translations; Qt then tells every widget of the change.
  // Returns false when Chinese is asked for but no translation file was found.
  bool showChinese(bool chinese);
  bool installed() const { return _installed; }

 private:
  QTranslator _translator;
  bool _installed = false;
};

}  // namespace orlivo
