#pragma once

#include <array>

#include "app/store/numbering.h"
#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class BackupGuard;
class ClickButton;
class Effect;
class TextLabel;

// "Select mode": six buttons in two rows (MODE 1, 3, 5 over MODE 2, 4, 6). Pressing the button
// of a mode records the working copy as that mode (Effect::saveTo) and closes the dialog with
// the mode's index 0..5; a click outside closes it without a result. A line under the buttons says
// which modes hold a tuning. Writing over one of those asks first (no answer leaves the dialog
// open), then backs the stored modes up through `guard` (when given); if the user then declines to
// go on without a backup, the dialog closes without a result.
class WriteDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 180;
  // Wider than the dialog it covers, so it reads as a question of its own.
  static constexpr int kQuestionWidth = 390;
  static constexpr int kQuestionHeight = 110;

  explicit WriteDialog(Effect& effect, BackupGuard* guard = nullptr, QWidget* parent = nullptr);

  // The button of mode m (0..5).
  ClickButton* modeButton(int mode) const { return _buttons.at(mode); }
  // "Holding a tuning: MODE 1, MODE 3" (or that none does).
  TextLabel* storedLine() const { return _stored; }
  // What the line says for the modes whose bits are set in `savedModes`.
  static BiText storedText(int savedModes);

 private:
  void choose(int mode);
  void backUpAndStore(int mode);
  void store(int mode);

  Effect& _effect;
  BackupGuard* _guard;
  std::array<ClickButton*, kModeCount> _buttons{};
  TextLabel* _stored;
};

}  // namespace orlivo
