/*
 * Builds a confirmation dialog whose OK button runs the caller's reset before it closes with true,
 * while CANCEL only closes with false.
 */
#include "app/ui/equalizer/equalizer_reset_dialog.h"

#include "app/ui/controls/click_button.h"

namespace orlivo {

EqualizerResetDialog::EqualizerResetDialog(std::function<void()> reset, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Confirm reset?", "确认重置？"}, parent),
      _reset(std::move(reset)),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _ok(new ClickButton(
          {"OK", "确定"},
          [this] {
            // An empty function is skipped, because calling it would throw std::bad_function_call;
            // OK still closes with true.
            if (_reset) {
              _reset();
            }
            closeWith(true);
          },
          this)) {
  setObjectName("EqualizerResetDialog");
  _cancel->setObjectName("EqualizerResetCancel");
  _ok->setObjectName("EqualizerResetOk");
  addButtonRow({_cancel, _ok});
}

}  // namespace orlivo
