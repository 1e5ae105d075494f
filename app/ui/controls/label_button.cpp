/*
 * Gives an outlined button fixed fill and text colours, so its look does not follow any state.
 */
#include "app/ui/controls/label_button.h"

#include "app/ui/theme.h"

namespace orlivo {

LabelButton::LabelButton(BiText label, QWidget* parent)
    : OutlinedButton(std::move(label), parent) {}

QColor LabelButton::fillColor() const { return theme::kButtonFill; }

QColor LabelButton::textColor() const { return theme::kText; }

}  // namespace orlivo
