/*
 * Sets up a whole-hertz numeric box with its unit beside the field.
 */
#include "app/ui/controls/filter_box.h"

#include "app/ui/controls/whole_hertz.h"

namespace orlivo {

NumericRules FilterBox::rules() {
  NumericRules r = wholeHertzRules();
  // "20001" is refused at once, but "5" may be the start of "500" and passes.
  r.refuses = [](const QString& text) { return !text.isEmpty() && text.toLongLong() > 20000; };
  return r;
}

FilterBox::FilterBox(int value, std::function<void(int)> onChanged, BiText name, QWidget* parent)
    : NumericBox(rules(), value, integerCallback(std::move(onChanged)), std::move(name), parent) {
  field()->setPlaceholderText("20");
  placeInRow("Hz", false);
}

}  // namespace orlivo
