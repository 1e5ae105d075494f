/*
 * A masked entry for a numeric password, read as an unsigned number. Typing is held to digits by a
 * validator and a length limit, and the hint is set again when the language changes, both as
 * placeholder and as accessible name.
 */
#include "app/ui/connection/password_field.h"

#include <QEvent>
#include <QRegularExpressionValidator>

#include "app/ui/theme.h"

namespace orlivo {

PasswordField::PasswordField(BiText hint, int maxDigits, QWidget* parent)
    : QLineEdit(parent), _hint(std::move(hint)) {
  setEchoMode(QLineEdit::Password);
  setAlignment(Qt::AlignCenter);
  setFont(theme::font(14));
  // With maxDigits 6 the pattern is [0-9]{0,6}; the lower bound 0 lets the field be emptied again.
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), this));
  setMaxLength(maxDigits);
  // 8226 is U+2022, the bullet every obscured digit is drawn as.
  setStyleSheet(
      QStringLiteral("QLineEdit { lineedit-password-character: 8226; color: white;"
                     " background: rgba(0, 0, 0, 70); border: 1px solid"
                     " rgba(255, 255, 255, 60); border-radius: 4px; padding: 4px; }"));
  setContextMenuPolicy(Qt::NoContextMenu);
  showHint();
}

std::optional<std::uint32_t> PasswordField::number() const {
  if (text().isEmpty()) {
    return std::nullopt;
  }
  bool ok = false;
  // Leading zeros are lost ("0012" gives 12), and 4294967296 no longer fits 32 bits, so it gives
  // nullopt like an empty field.
  std::uint32_t value = text().toUInt(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

void PasswordField::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    showHint();
  }
  QLineEdit::changeEvent(event);
}

void PasswordField::showHint() {
  setPlaceholderText(_hint.text());
  setAccessibleName(_hint.text());
}

}  // namespace orlivo
