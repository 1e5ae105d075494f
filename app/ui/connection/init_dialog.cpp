#include "app/ui/connection/init_dialog.h"

#include "app/device/device.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"

namespace orlivo {

InitDialog::InitDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Initializing", "正在初始化"}, parent), _bar(addProgressBar()) {
  setObjectName("InitDialog");
  Device& device = Device::instance();
  watch(device.initProgressChanges(), this, [this] { redraw(); });
  device.setInitProgressFraction(0.0);
  listenTo(topics::kInitFinished, [this](int /*value*/) { closeWith(true); });
  redraw();
}

InitDialog* InitDialog::open(OverlayHost& overlay, bool dismissible,
                             std::function<void(bool)> onClosed) {
  auto* dialog = new InitDialog();
  dialog->openOn(overlay, dismissible, [onClosed = std::move(onClosed)](const QVariant& result) {
    if (onClosed) {
      onClosed(isTrue(result));
    }
  });
  return dialog;
}

void InitDialog::redraw() { showProgress(_bar, Device::instance().initProgress()); }

}  // namespace orlivo
