/*
 * Builds a dialog panel with three buttons, each of which closes it with its own answer as an int.
 * Callers pass the dialog's result through answerOf() to get the answer back.
 */
#include "app/ui/controls/three_way_question.h"

#include <QKeyEvent>

#include "app/ui/controls/click_button.h"

namespace orlivo {

ThreeWayQuestion::ThreeWayQuestion(int width, int height, const BiText& question, BiText first,
                                   BiText second, QWidget* parent)
    : DialogPanel(width, height, question, parent),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(static_cast<int>(Answer::kCancel)); }, this)),
      _second(new ClickButton(
          std::move(second), [this] { closeWith(static_cast<int>(Answer::kSecond)); }, this)),
      _first(new ClickButton(
          std::move(first), [this] { closeWith(static_cast<int>(Answer::kFirst)); }, this)) {
  for (ClickButton* button : {_cancel, _second, _first}) {
    button->setFocusPolicy(Qt::StrongFocus);
  }
  addButtonRow({_cancel, _second, _first});
  // Focus given to the dialog itself lands on the first answer.
  setFocusProxy(_first);
}

// Anything but the two forward answers counts as a cancel: an invalid result, a value that does
// not convert (toInt() gives 0) or an unknown number such as 7.
ThreeWayQuestion::Answer ThreeWayQuestion::answerOf(const QVariant& result) {
  if (!result.isValid()) {
    return Answer::kCancel;
  }
  const int value = result.toInt();
  return value == static_cast<int>(Answer::kFirst) || value == static_cast<int>(Answer::kSecond)
             ? static_cast<Answer>(value)
             : Answer::kCancel;
}

void ThreeWayQuestion::keyPressEvent(QKeyEvent* event) {
  // Enter takes the first way whichever button has the focus; Space presses the focused one.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    closeWith(static_cast<int>(Answer::kFirst));
    return;
  }
  DialogPanel::keyPressEvent(event);
}

}  // namespace orlivo
