#pragma once

#include <functional>

#include "app/ui/controls/numeric_box.h"

namespace orlivo {

// A measured distance from the seat to a speaker: 0..1000 cm with one decimal and the unit "cm";
// digits and a point while typing, and a number above 1000 is refused as it is typed.
class SeatDistanceBox : public NumericBox {
  Q_OBJECT

 public:
  SeatDistanceBox(double valueCm, std::function<void(double)> onChanged, BiText name,
                  QWidget* parent = nullptr);
  static NumericRules rules();
};

}  // namespace orlivo
