#pragma once

#include <functional>
#include <vector>

#include "app/ui/bilingual.h"
#include "app/ui/controls/wheel_proof_combo_box.h"

namespace orlivo {

// A drop-down of bilingual entries, each with an integer value, drawn like the other fields. It
// shows the value it is given and reports the chosen one; the texts follow the language.
class ChoiceDropDown : public WheelProofComboBox {
  Q_OBJECT

 public:
  struct Choice {
    BiText text;
    int value = 0;
  };

  ChoiceDropDown(std::vector<Choice> choices, std::function<void(int value)> onChosen,
                 BiText accessibleName, QWidget* parent = nullptr);

  // Shows the entry of `value` without reporting it (none when no entry has it).
  void showValue(int value);
  // The value shown, or -1 for none.
  int shownValue() const;

  // The look every drop-down of the pages shares.
  static QString styleSheetText();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  std::vector<Choice> _choices;
  std::function<void(int)> _onChosen;
  BiText _name;
};

}  // namespace orlivo
