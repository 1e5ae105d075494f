/*
 * Chooses between English and Chinese text through one process-wide pointer, which TextLanguage
 * sets and later puts back.
 */
#include "app/ui/bilingual.h"

#include "app/platform/error_texts.h"

namespace orlivo {

namespace {

const ActiveLanguage* gTextLanguage = nullptr;

}  // namespace

QString BiText::text() const { return tr2(en, zh); }

QString tr2(const QString& en, const QString& zh) {
  return gTextLanguage != nullptr && gTextLanguage->isChinese() ? zh : en;
}

TextLanguage::TextLanguage(const ActiveLanguage& language) : _previous(gTextLanguage) {
  gTextLanguage = &language;
}

// Nested installs must end in reverse order, since each puts back the pointer it found.
TextLanguage::~TextLanguage() { gTextLanguage = _previous; }

QString tr2(const Error& error) {
  const bool chinese = gTextLanguage != nullptr && gTextLanguage->isChinese();
  return QString::fromStdString(
      errorText(error, chinese ? Language::kChinese : Language::kEnglish));
}

}  // namespace orlivo
