/*
 * Sets up a numeric box for a distance in centimetres; the base class does the editing by the
 * rules given here.
 */
#include "app/ui/delay/seat_distance_box.h"

#include "app/model/time_alignment.h"

namespace orlivo {

NumericRules SeatDistanceBox::rules() {
  return NumericRules{.min = 0,
                      .max = kMaxSeatDistanceCm,
                      .step = 0.1,
                      .decimals = 1,
                      .input = NumericRules::Input::kDigitsAndPoint,
                      .align = NumericRules::Align::kClampThenRoundToStep,
                      .changed = NumericRules::Changed::kAlways,
                      .enter = NumericRules::Enter::kCommit,
                      .refuses = [](const QString& text) {
                        // Text that does not parse, such as a lone point, is not refused here, so
                        // typing can go on. With the limit at 1000, "1000.5" is refused and "1000"
                        // passes.
                        bool ok = false;
                        double value = text.toDouble(&ok);
                        return ok && value > kMaxSeatDistanceCm;
                      }};
}

SeatDistanceBox::SeatDistanceBox(double valueCm, std::function<void(double)> onChanged, BiText name,
                                 QWidget* parent)
    : NumericBox(rules(), valueCm, std::move(onChanged), std::move(name), parent) {
  placeInRow("cm", false);
}

}  // namespace orlivo
