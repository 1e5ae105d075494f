/*
 * Sets up a whole-hertz numeric box with its unit captioned below.
 */
#include "app/ui/controls/frequency_box.h"

#include "app/ui/controls/whole_hertz.h"

namespace orlivo {

NumericRules FrequencyBox::rules() { return wholeHertzRules(); }

FrequencyBox::FrequencyBox(int value, bool enabled, std::function<void(int)> onChanged, BiText name,
                           QWidget* parent)
    : NumericBox(rules(), value, integerCallback(std::move(onChanged)), std::move(name), parent) {
  // Unlike placeInRow, placeCaptionUnder does not give the field its unit.
  field()->setUnit(QStringLiteral("Hz"));
  placeCaptionUnder("Hz", "20");
  setBoxEnabled(enabled);
}

}  // namespace orlivo
