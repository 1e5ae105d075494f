#include "app/ui/connection/init_dialog.h"

#include <QProgressBar>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"

namespace orlivo {

InitDialog::InitDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Initializing", "正在初始化"}, parent),
      _bar(addProgressBar()) {
  setObjectName("InitDialog");
  Device& device = Device::instance();
  watch(device, this, [this] { redraw(); });
  device.setInitProgressValue(0.0);
  BroadcastReceiver::instance().subscribe(topics::kInitFinished, [this](int /*value*/) {
    if (OverlayHost* overlay = OverlayHost::of(this)) {
      overlay->closeContaining(this, true);
    } else {
      finish();
    }
  });
  redraw();
}

InitDialog::~InitDialog() { finish(); }

InitDialog* InitDialog::open(OverlayHost& overlay, bool dismissible,
                             std::function<void(bool)> onClosed) {
  auto* dialog = new InitDialog();
  overlay.open(
      dialog,
      [dialog, onClosed = std::move(onClosed)](const QVariant& result) {
        dialog->finish();
        if (onClosed) {
          onClosed(result.isValid() && result.toBool());
        }
      },
      dismissible);
  return dialog;
}

void InitDialog::redraw() { showProgress(_bar, Device::instance().initProgress()); }

void InitDialog::finish() {
  if (_finished) {
    return;
  }
  _finished = true;
  if (AppContext::exists()) {
    BroadcastReceiver::instance().unsubscribe(topics::kInitFinished);
  }
}

}  // namespace orlivo
