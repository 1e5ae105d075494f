#include "app/ui/controls/gain_box.h"

namespace orlivo {

NumericRules GainBox::rules() {
  NumericRules r;
  r.min = -30;
  r.max = 10;
  r.step = 0.25;
  r.decimals = 2;
  r.input = NumericRules::Input::kSignedPrefix;
  r.align = NumericRules::Align::kRoundToStepThenClamp;
  r.changed = NumericRules::Changed::kHundredths;
  return r;
}

GainBox::GainBox(double value, bool enabled, std::function<void(double)> onChanged, BiText name,
                 QWidget* parent)
    : NumericBox(rules(), value, std::move(onChanged), std::move(name), parent) {
  placeCaptionUnder("dB", "0");
  setBoxEnabled(enabled);
}

}  // namespace orlivo
