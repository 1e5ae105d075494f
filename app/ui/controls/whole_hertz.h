#pragma once

#include "app/ui/controls/numeric_rules.h"

namespace orlivo {

// The rules of the whole-hertz boxes (band frequency, crossover frequency): 20..20000, digits
// only, clamped, reported when the integer changes.
inline NumericRules wholeHertzRules() {
  NumericRules r;
  r.min = 20;
  r.max = 20000;
  r.step = 1;
  r.input = NumericRules::Input::kDigits;
  r.align = NumericRules::Align::kClamp;
  r.changed = NumericRules::Changed::kWhole;
  r.integer = true;
  return r;
}

}  // namespace orlivo
