#pragma once

#include <QString>

#include "app/platform/app_context.h"
#include "app/platform/error.h"
#include "app/ui/active_language.h"

namespace orlivo {

// A user-visible text in both languages. The language is chosen each time the text is drawn, so a
// language switch shows at the next redraw without anyone resetting texts.
struct BiText {
  QString en;
  QString zh;

  // The text in the active language.
  QString text() const;
  bool isEmpty() const { return en.isEmpty() && zh.isEmpty(); }
  bool operator==(const BiText&) const = default;
};

// The English or the Chinese text, by the language installed with TextLanguage; English while
// none is.
QString tr2(const QString& en, const QString& zh);
inline QString tr2(const BiText& text) { return tr2(text.en, text.zh); }
// The error's text (errorText: "line 12: ...") in the active language.
QString tr2(const Error& error);

// Installs a context's active language as the one every text is drawn in, for as long as it
// lives; the one installed before comes back when it goes. Texts are drawn in paint events and
// in accessibility queries that Qt makes with no owner at hand, so, like Qt's own translators,
// the language is the process's: this is its one setter, and the composition root makes it.
class TextLanguage {
 public:
  using Collaborators = orlivo::Collaborators<ActiveLanguage>;
  explicit TextLanguage(const ActiveLanguage& language);
  ~TextLanguage();
  TextLanguage(const TextLanguage&) = delete;
  TextLanguage& operator=(const TextLanguage&) = delete;

 private:
  const ActiveLanguage* _previous;
};

}  // namespace orlivo
