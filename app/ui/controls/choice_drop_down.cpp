/*
 * A combo box whose entries carry an integer as item data, so callers deal in values and not in
 * positions. User choices go out through the callback, while values set by the program come in
 * through showValue() with signals blocked, which keeps the two directions from feeding each
 * other.
 */
#include "app/ui/controls/choice_drop_down.h"

#include <QEvent>
#include <QSignalBlocker>

#include "app/ui/theme.h"

namespace orlivo {

ChoiceDropDown::ChoiceDropDown(std::vector<Choice> choices, std::function<void(int value)> onChosen,
                               BiText accessibleName, QWidget* parent)
    : WheelProofComboBox(parent),
      _choices(std::move(choices)),
      _onChosen(std::move(onChosen)),
      _name(std::move(accessibleName)) {
  for (const Choice& choice : _choices) {
    addItem(choice.text.text(), choice.value);
  }
  setFont(theme::font(theme::kFieldPx));
  setStyleSheet(styleSheetText());
  setAccessibleName(_name.text());
  // activated is sent for a user's choice, also when the entry already shown is picked again, but
  // not for setCurrentIndex.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (_onChosen && index >= 0) {
      _onChosen(itemData(index).toInt());
    }
  });
}

QString ChoiceDropDown::styleSheetText() {
  return QStringLiteral(
             "QComboBox { background: %1; color: %2; border: 1px solid %3;"
             " border-radius: %4px; padding: 2px 8px; }"
             " QComboBox QAbstractItemView { background: %5; color: %2;"
             " selection-background-color: %6; }")
      .arg(theme::css(theme::kFieldFill), theme::css(theme::kText),
           theme::css(theme::kButtonBorder), QString::number(theme::kFieldRadius),
           theme::css(theme::kPage), theme::css(theme::kAccent));
}

void ChoiceDropDown::showValue(int value) {
  const QSignalBlocker blocker(this);
  // An unknown value gives -1, which clears the selection.
  const int index = findData(value);
  if (index != currentIndex()) {
    setCurrentIndex(index);
  }
}

// An entry whose own value is -1 would look the same as no selection.
int ChoiceDropDown::shownValue() const { return currentIndex() < 0 ? -1 : currentData().toInt(); }

void ChoiceDropDown::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QComboBox::changeEvent(event);
}

void ChoiceDropDown::retranslate() {
  const QSignalBlocker blocker(this);
  // Items were added in the order of _choices, so positions match. Only texts change; values and
  // selection stay.
  for (int i = 0; i < count() && i < static_cast<int>(_choices.size()); ++i) {
    setItemText(i, _choices[static_cast<std::size_t>(i)].text.text());
  }
  setAccessibleName(_name.text());
}

}  // namespace orlivo
