/*
 * Offers a fixed list of slopes in a combo box, with each number stored as item data beside its
 * label. A user's pick goes to the callback, while showSlope() sets the entry silently, so showing
 * a model value cannot come back as an edit.
 */
#include "app/ui/equalizer/slope_drop_down.h"

#include <QEvent>
#include <QSignalBlocker>
#include <optional>

#include "app/ui/controls/choice_drop_down.h"
#include "app/ui/theme.h"

namespace orlivo {

SlopeDropDown::SlopeDropDown(std::function<void(int slope)> onChosen, BiText accessibleName,
                             QWidget* parent)
    : WheelProofComboBox(parent), _onChosen(std::move(onChosen)), _name(std::move(accessibleName)) {
  for (int slope : kSlopes) {
    addItem(QString::number(slope) + QStringLiteral("dB"), slope);
  }
  setFont(theme::font(theme::kFieldPx));
  setStyleSheet(ChoiceDropDown::styleSheetText());
  setAccessibleName(_name.text());
  // activated is emitted for a user's choice only, and also when the entry already shown is picked
  // again.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (_onChosen && index >= 0) {
      _onChosen(itemData(index).toInt());
    }
  });
}

void SlopeDropDown::showSlope(int slope) {
  const QSignalBlocker blocker(this);
  // findData() gives -1 for a slope not in the list, which clears the selection: -12 selects index
  // 2, -42 selects nothing and shownSlope() is then empty.
  const int index = findData(slope);
  if (index != currentIndex()) {
    setCurrentIndex(index);
  }
}

std::optional<int> SlopeDropDown::shownSlope() const {
  if (currentIndex() < 0) {
    return std::nullopt;
  }
  return currentData().toInt();
}

void SlopeDropDown::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    setAccessibleName(_name.text());
  }
  QComboBox::changeEvent(event);
}

}  // namespace orlivo
