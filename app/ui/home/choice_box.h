#pragma once

#include <functional>
#include <vector>

#include "app/ui/bilingual.h"
#include "app/ui/controls/wheel_proof_combo_box.h"

class QStandardItemModel;

namespace orlivo {

// The drop-down of the control strip (input source, mode): a rounded translucent-white field,
// 30 high, with white 13-pixel item texts in the active language. Disabled items are grey and
// cannot be chosen. The box keeps no value of its own: it shows what it is given and reports the
// item the user picks; it takes no part in keyboard focus traversal.
class ChoiceBox : public WheelProofComboBox {
  Q_OBJECT

 public:
  static constexpr int kHeight = 30;
  static constexpr int kRadius = 5;
  // The text's padding and the arrow beside it.
  static constexpr int kTextMargins = 48;
  // From the right edge to the middle of the arrow.
  static constexpr int kArrowInset = 14;

  // `onChosen` hears the index of an enabled item the user picked other than the one shown.
  ChoiceBox(std::vector<BiText> items, BiText name, std::function<void(int)> onChosen,
            QWidget* parent = nullptr);

  // Shows item `current` and enables exactly the items for which `enabled` holds.
  void showChoices(int current, const std::function<bool(int)>& enabled);
  bool itemEnabled(int index) const;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void retext();
  void pick(int index);

  std::vector<BiText> _items;
  BiText _name;
  std::function<void(int)> _onChosen;
  QStandardItemModel* _model;
  // The index the model holds; a refused pick goes back to it.
  int _shown = 0;
};

}  // namespace orlivo
