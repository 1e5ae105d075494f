#pragma once

#include "app/ui/controls/numeric_rules.h"

namespace orlivo {

// The rules of the whole-hertz boxes (band frequency, crossover frequency): 20..20000, digits
// only, clamped, reported when the integer changes.
inline NumericRules wholeHertzRules() {
  return NumericRules{.min = 20,
                      .max = 20000,
                      .step = 1,
                      .input = NumericRules::Input::kDigits,
                      .align = NumericRules::Align::kClamp,
                      .changed = NumericRules::Changed::kWhole,
                      .integer = true};
}

}  // namespace orlivo
