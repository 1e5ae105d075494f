#include "app/ui/bilingual.h"

#include "app/platform/error_texts.h"
#include "app/ui/active_language.h"

namespace orlivo {

QString BiText::text() const { return tr2(en, zh); }

QString tr2(const QString& en, const QString& zh) {
  return ActiveLanguage::instance().isChinese() ? zh : en;
}

QString tr2(const Error& error) {
  const bool chinese = ActiveLanguage::instance().isChinese();
  return QString::fromStdString(
      errorText(error, chinese ? Language::kChinese : Language::kEnglish));
}

}  // namespace orlivo
