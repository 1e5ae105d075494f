#include "app/ui/bilingual.h"

#include "app/ui/active_language.h"

namespace orlivo {

QString BiText::text() const { return tr2(en, zh); }

QString tr2(const QString& en, const QString& zh) {
  return ActiveLanguage::instance().isChinese() ? zh : en;
}

}  // namespace orlivo
