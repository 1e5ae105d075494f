#pragma once

#include <functional>

#include "app/ui/controls/numeric_box.h"

namespace orlivo {

// Crossover frequency: whole Hz 20..20000 with the suffix "Hz"; digits only, and an edit above
// 20000 is refused while typing. Has no enabled flag.
class FilterBox : public NumericBox {
  Q_OBJECT

 public:
  FilterBox(int value, std::function<void(int)> onChanged, BiText name, QWidget* parent = nullptr);

  static NumericRules rules();
};

}  // namespace orlivo
