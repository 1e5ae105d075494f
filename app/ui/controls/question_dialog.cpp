#include "app/ui/controls/question_dialog.h"

#include "app/ui/controls/click_button.h"

namespace orlivo {

QuestionDialog::QuestionDialog(int width, int height, const BiText& question, QWidget* parent)
    : DialogPanel(width, height, question, parent),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _ok(new ClickButton(
          {"OK", "确定"}, [this] { closeWith(true); }, this)) {
  // The answer matters: Tab moves between the two, Space presses the one with the focus.
  _cancel->setFocusPolicy(Qt::StrongFocus);
  _ok->setFocusPolicy(Qt::StrongFocus);
  addButtonRow({_cancel, _ok});
  // The keyboard starts on the answer that replaces nothing.
  setFocusProxy(_cancel);
}

}  // namespace orlivo
