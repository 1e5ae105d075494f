#pragma once

#include <functional>

#include "app/ui/bilingual.h"
#include "app/ui/controls/wheel_proof_combo_box.h"

namespace orlivo {

// The crossover slope drop-down: eight entries "0dB" .. "-48dB" with their values in dB per
// octave. It shows the slope it is given and reports the chosen one; a slope outside the list
// shows no entry.
class SlopeDropDown : public WheelProofComboBox {
  Q_OBJECT

 public:
  static constexpr int kSlopes[] = {0, -6, -12, -18, -24, -30, -36, -48};

  SlopeDropDown(std::function<void(int slope)> onChosen, BiText accessibleName,
                QWidget* parent = nullptr);

  // Shows `slope` without reporting it.
  void showSlope(int slope);
  // The slope shown, or none.
  std::optional<int> shownSlope() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::function<void(int)> _onChosen;
  BiText _name;
};

}  // namespace orlivo
