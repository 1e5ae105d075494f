#pragma once

#include <functional>

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;

// "Confirm reset?" of the equalizer page. OK runs the reset and closes with true; CANCEL closes
// with false and changes nothing.
class EqualizerResetDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  explicit EqualizerResetDialog(std::function<void()> reset, QWidget* parent = nullptr);

  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* okButton() const { return _ok; }

 private:
  std::function<void()> _reset;
  ClickButton* _cancel;
  ClickButton* _ok;
};

}  // namespace orlivo
