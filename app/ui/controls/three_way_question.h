#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;

// A question with two ways on and a way back: CANCEL, then the second answer, then the first,
// left to right. The first answer is where the keyboard starts and what Enter presses; Esc and a
// click outside cancel when the dialog is opened dismissible. The result is an Answer as int.
class ThreeWayQuestion : public DialogPanel {
  Q_OBJECT

 public:
  enum class Answer { kCancel = 0, kFirst = 1, kSecond = 2 };

  ThreeWayQuestion(int width, int height, const BiText& question, BiText first, BiText second,
                   QWidget* parent = nullptr);

  // The answer a dialog result stands for: kCancel for a dismissal.
  static Answer answerOf(const QVariant& result);

  ClickButton* firstButton() const { return _first; }
  ClickButton* secondButton() const { return _second; }
  ClickButton* cancelButton() const { return _cancel; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ClickButton* _cancel;
  ClickButton* _second;
  ClickButton* _first;
};

}  // namespace orlivo
