/*
 * Varies ClickButton in one point: the text colour is fixed, whatever the button's state.
 */
#include "app/ui/controls/highlight_button.h"

#include "app/ui/theme.h"

namespace orlivo {

HighlightButton::HighlightButton(BiText label, std::function<void()> action, QWidget* parent)
    : ClickButton(std::move(label), std::move(action), parent) {}

QColor HighlightButton::textColor() const { return theme::kText; }

}  // namespace orlivo
