#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;

// A yes-or-no question before something is replaced or lost: CANCEL (first, and where the
// keyboard starts) closes with false, OK with true; Tab moves between them, Space presses one.
class QuestionDialog : public DialogPanel {
  Q_OBJECT

 public:
  QuestionDialog(int width, int height, const BiText& question, QWidget* parent = nullptr);

  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* okButton() const { return _ok; }

 private:
  ClickButton* _cancel;
  ClickButton* _ok;
};

}  // namespace orlivo
