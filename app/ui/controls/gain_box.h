#pragma once

#include <functional>

#include "app/ui/controls/numeric_box.h"

namespace orlivo {

// Band gain: dB -30..10 in steps of 0.25 (nearest step, then clamped), 2 decimals, signed input,
// "dB" under the field; reports only a change in hundredths.
class GainBox : public NumericBox {
  Q_OBJECT

 public:
  GainBox(double value, bool enabled, std::function<void(double)> onChanged, BiText name,
          QWidget* parent = nullptr);

  static NumericRules rules();
};

}  // namespace orlivo
