/*
 * Sets up a numeric box for Q with fixed limits and a caption.
 */
#include "app/ui/controls/q_value_box.h"

namespace orlivo {

// Being static, it can run before the NumericBox base exists. Under kClamp, aligned() ignores
// step, so a typed 0.25 is not pulled to a tenth.
NumericRules QValueBox::rules() {
  return NumericRules{.min = 0.1,
                      .max = 10,
                      .step = 0.1,
                      .decimals = 1,
                      .input = NumericRules::Input::kDigitsAndPoint,
                      .align = NumericRules::Align::kClamp,
                      .changed = NumericRules::Changed::kTenths};
}

QValueBox::QValueBox(double value, bool enabled, std::function<void(double)> onChanged, BiText name,
                     QWidget* parent)
    : NumericBox(rules(), value, std::move(onChanged), std::move(name), parent) {
  placeCaptionUnder("Q", "0");
  setBoxEnabled(enabled);
}

}  // namespace orlivo
