#include "app/ui/controls/q_value_box.h"

namespace orlivo {

NumericRules QValueBox::rules() {
  NumericRules r;
  r.min = 0.1;
  r.max = 10;
  r.step = 0.1;
  r.decimals = 1;
  r.input = NumericRules::Input::kDigitsAndPoint;
  r.align = NumericRules::Align::kClamp;
  r.changed = NumericRules::Changed::kTenths;
  return r;
}

QValueBox::QValueBox(double value, bool enabled, std::function<void(double)> onChanged, BiText name,
                     QWidget* parent)
    : NumericBox(rules(), value, std::move(onChanged), std::move(name), parent) {
  placeCaptionUnder("Q", "0");
  setBoxEnabled(enabled);
}

}  // namespace orlivo
