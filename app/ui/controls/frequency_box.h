#pragma once

#include <functional>

#include "app/ui/controls/numeric_box.h"

namespace orlivo {

// Band frequency: whole Hz 20..20000, digits only, "Hz" under the field; a commit clamps and
// reports a changed integer.
class FrequencyBox : public NumericBox {
  Q_OBJECT

 public:
  FrequencyBox(int value, bool enabled, std::function<void(int)> onChanged, BiText name,
               QWidget* parent = nullptr);

  static NumericRules rules();
};

}  // namespace orlivo
