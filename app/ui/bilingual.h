#pragma once

#include <QString>

#include "app/platform/error.h"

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

// The English or the Chinese text, by the active language of the current context.
QString tr2(const QString& en, const QString& zh);
inline QString tr2(const BiText& text) { return tr2(text.en, text.zh); }
// The error's text (errorText: "line 12: ...") in the active language.
QString tr2(const Error& error);

}  // namespace orlivo
