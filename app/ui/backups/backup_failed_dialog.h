#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;

// Asked when the backup before an action could not be written: CANCEL (first, and where the
// keyboard starts) closes with false, OK with true.
class BackupFailedDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 110;

  explicit BackupFailedDialog(QWidget* parent = nullptr);

  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* okButton() const { return _ok; }

 private:
  ClickButton* _cancel;
  ClickButton* _ok;
};

}  // namespace orlivo
