/*
 * Takes a short numeric password and hands it out as an optional unsigned number. The validator
 * and the length limit restrict the text as it is typed, and number() converts it on request. One
 * bilingual hint feeds both the placeholder and the accessible name, and is set again on a
 * language change. Painting adds the hint in the one case the base class leaves out.
 */
#include "app/ui/controls/password_field.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include "app/ui/theme.h"

namespace orlivo {

PasswordField::PasswordField(BiText hint, int maxDigits, QWidget* parent)
    : QLineEdit(parent), _hint(std::move(hint)) {
  setEchoMode(QLineEdit::Password);
  setAlignment(Qt::AlignCenter);
  setFont(theme::font(theme::kLabelPx));
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), this));
  setMaxLength(maxDigits);
  // 8226 is U+2022, the bullet every obscured digit is drawn as.
  setStyleSheet(
      theme::fieldStyle(QStringLiteral("lineedit-password-character: 8226; padding: 4px;")));
  setContextMenuPolicy(Qt::NoContextMenu);
  showHint();
}

std::optional<std::uint32_t> PasswordField::number() const {
  if (text().isEmpty()) {
    return std::nullopt;
  }
  bool ok = false;
  std::uint32_t value = text().toUInt(&ok);
  // Digits that exceed 32 bits, such as 4294967296, also give none.
  return ok ? std::optional(value) : std::nullopt;
}

void PasswordField::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    showHint();
  }
  QLineEdit::changeEvent(event);
}

void PasswordField::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!hasFocus() || !text().isEmpty() || placeholderText().isEmpty()) {
    return;  // Qt draws the hint itself in every other case
  }
  // The style computes the contents rectangle from the field's current state, so the hint respects
  // the frame and the padding of the style sheet.
  QStyleOptionFrame option;
  initStyleOption(&option);
  QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  area = area.marginsRemoved(textMargins());
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(area, static_cast<int>(alignment()) | Qt::AlignVCenter,
                   fontMetrics().elidedText(placeholderText(), Qt::ElideRight, area.width()));
}

// Both strings are plain copies in the active language, so this must run again after each language
// change.
void PasswordField::showHint() {
  setPlaceholderText(_hint.text());
  setAccessibleName(_hint.text());
}

}  // namespace orlivo
