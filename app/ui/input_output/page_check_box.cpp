/*
 * Passes clicks to a callback as the wanted state, and renews the caption when the language
 * changes.
 */
#include "app/ui/input_output/page_check_box.h"

#include <QEvent>

#include "app/ui/theme.h"

namespace orlivo {

PageCheckBox::PageCheckBox(BiText text, std::function<void(bool)> onChanged, QWidget* parent)
    : QCheckBox(text.text(), parent), _text(std::move(text)) {
  setFocusPolicy(Qt::TabFocus);
  setFont(theme::font(theme::kLabelPx, QFont::Light));
  setStyleSheet(
      QStringLiteral("QCheckBox { color: %1; spacing: 6px; }").arg(theme::css(theme::kText)));
  connect(this, &QAbstractButton::clicked, this, [this, onChanged = std::move(onChanged)] {
    if (onChanged) {
      // With nextCheckState() empty, isChecked() still holds the state from before the click, so
      // an unchecked box reports true.
      onChanged(!isChecked());
    }
  });
}

void PageCheckBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    setText(_text.text());
  }
  QCheckBox::changeEvent(event);
}

}  // namespace orlivo
