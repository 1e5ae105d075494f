/*
 * Builds a confirmation panel with a warning above two buttons. Each button only closes the panel
 * with its answer; no mode is changed here, so acting on true is up to whoever receives it.
 */
#include "app/ui/input_output/slave_mode_dialog.h"

#include "app/ui/controls/click_button.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/theme.h"

namespace orlivo {

SlaveModeDialog::SlaveModeDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Confirm set to slave mode?", "确认设置为从模式？"}, parent),
      _warning(
          new TextLabel({"Cannot connect to the control panel and cannot play Bluetooth music!",
                         "注意：启用从模式后，将不能连接控制面板，且不能播放蓝牙音乐！"},
                        theme::font(theme::kLabelPx, QFont::Light), theme::kText, this)),
      _cancel(new ClickButton(
          {"CANCEL", "取消"}, [this] { closeWith(false); }, this)),
      _ok(new ClickButton(
          {"OK", "确定"}, [this] { closeWith(true); }, this)) {
  setObjectName("SlaveModeDialog");
  _cancel->setObjectName("SlaveModeCancel");
  _ok->setObjectName("SlaveModeOk");
  // Lets the sentence break over several lines within the 300-wide panel.
  _warning->setWordWrap(true);
  body()->addWidget(_warning);
  addButtonRow({_cancel, _ok});
}

}  // namespace orlivo
