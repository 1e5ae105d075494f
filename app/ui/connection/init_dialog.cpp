/*
 * Shows a device's initialization progress on a bar while waiting for the bus to announce the end.
 * Progress and closing are separate paths: a full bar does not close the dialog, the finished
 * topic does, however far the bar has come.
 */
#include "app/ui/connection/init_dialog.h"

#include "app/device/device.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"

namespace orlivo {

InitDialog::InitDialog(Device& device, BroadcastReceiver& bus, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Initializing", "正在初始化"}, parent),
      _device(device),
      _bar(addProgressBar()) {
  setObjectName("InitDialog");
  watch(device.initProgressChanges(), this, [this] { redraw(); });
  // Reset before the redraw below, or the bar would open at the progress of an earlier run.
  device.setInitProgressFraction(0.0);
  listenTo(bus, topics::kInitFinished, [this](int /*value*/) { closeWith(true); });
  redraw();
}

InitDialog* InitDialog::open(OverlayHost& overlay, Device& device, BroadcastReceiver& bus,
                             bool dismissible, std::function<void(bool)> onClosed) {
  auto* dialog = new InitDialog(device, bus);
  dialog->openOn(overlay, dismissible, [onClosed = std::move(onClosed)](const QVariant& result) {
    if (onClosed) {
      onClosed(isTrue(result));
    }
  });
  return dialog;
}

void InitDialog::redraw() { showProgress(_bar, _device.initProgress()); }

}  // namespace orlivo
