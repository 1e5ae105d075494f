#pragma once

#include <array>

#include "app/store/numbering.h"
#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class BackupGuard;
class ClickButton;
class Effect;

// "Select mode": six buttons in two rows (MODE 1, 3, 5 over MODE 2, 4, 6). Pressing the button
// of a mode records the working copy as that mode (Effect::saveTo) and closes the dialog with
// the mode's index 0..5; a click outside closes it without a result. A mode that already holds a
// tuning is first backed up through `guard` (when given); if the user then declines to go on
// without a backup, the dialog closes without a result.
class WriteDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 160;

  explicit WriteDialog(Effect& effect, BackupGuard* guard = nullptr, QWidget* parent = nullptr);

  // The button of mode m (0..5).
  ClickButton* modeButton(int mode) const { return _buttons.at(mode); }

 private:
  void choose(int mode);
  void store(int mode);

  Effect& _effect;
  BackupGuard* _guard;
  std::array<ClickButton*, kModeCount> _buttons{};
};

}  // namespace orlivo
