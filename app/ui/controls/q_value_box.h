#pragma once

#include <functional>

#include "app/ui/controls/numeric_box.h"

namespace orlivo {

// Band Q: 0.1..10, 1 decimal shown, digits and "."; a commit only clamps (1.25 stays 1.25 and
// shows 1.3) and reports a change in tenths.
class QValueBox : public NumericBox {
  Q_OBJECT

 public:
  QValueBox(double value, bool enabled, std::function<void(double)> onChanged, BiText name,
            QWidget* parent = nullptr);

  static NumericRules rules();
};

}  // namespace orlivo
