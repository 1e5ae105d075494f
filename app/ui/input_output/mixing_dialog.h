#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class FrequencyMix;
class RichSlider;
class RoundedCheckButton;

// The front/rear frequency mixing of protocol version 1 processors: a round ON/OFF toggle and a
// slider each for the front (FL/FR) and rear (RL/RR) level, 0 to 100. Everything redraws when
// FrequencyMix notifies. Dismissed by a click outside it.
class MixingDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 332;
  static constexpr int kHeight = 420;

  explicit MixingDialog(FrequencyMix& frequencyMix, QWidget* parent = nullptr);

  RoundedCheckButton* onOff() const { return _onOff; }
  RichSlider* front() const { return _front; }
  RichSlider* rear() const { return _rear; }

 private:
  void redraw();

  FrequencyMix& _frequencyMix;
  RoundedCheckButton* _onOff;
  RichSlider* _front;
  RichSlider* _rear;
};

}  // namespace orlivo
