/*
 * Sets up a decibel box from fixed rules, leaving all editing to NumericBox.
 */
#include "app/ui/controls/gain_box.h"

namespace orlivo {

// Typing 1.1 gives 1, the nearest quarter; 10.2 rounds to 10.25 and is then clamped to 10.
NumericRules GainBox::rules() {
  return NumericRules{.min = -30,
                      .max = 10,
                      .step = 0.25,
                      .decimals = 2,
                      .input = NumericRules::Input::kSignedPrefix,
                      .align = NumericRules::Align::kRoundToStepThenClamp,
                      .changed = NumericRules::Changed::kHundredths};
}

GainBox::GainBox(double value, bool enabled, std::function<void(double)> onChanged, BiText name,
                 QWidget* parent)
    : NumericBox(rules(), value, std::move(onChanged), std::move(name), parent) {
  field()->setUnit(QStringLiteral("dB"));
  placeCaptionUnder("dB", "0");
  setBoxEnabled(enabled);
}

}  // namespace orlivo
