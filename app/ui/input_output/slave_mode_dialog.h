#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;
class TextLabel;

// Asks before the amplifier becomes a Bluetooth slave (it then can no longer be reached by the
// control panel nor play Bluetooth music). CANCEL closes with false, OK with true.
class SlaveModeDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 160;

  explicit SlaveModeDialog(QWidget* parent = nullptr);

  TextLabel* warning() const { return _warning; }
  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* okButton() const { return _ok; }

 private:
  TextLabel* _warning;
  ClickButton* _cancel;
  ClickButton* _ok;
};

}  // namespace orlivo
