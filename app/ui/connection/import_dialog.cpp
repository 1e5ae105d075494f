#include "app/ui/connection/import_dialog.h"

#include <QProgressBar>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/overlay_host.h"

namespace orlivo {

ImportDialog::ImportDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Importing", "正在导入"}, parent), _bar(addProgressBar()) {
  setObjectName("ImportDialog");
  BroadcastReceiver::instance().subscribe(topics::kImport,
                                          [this](int /*value*/) { onAcknowledged(); });
}

ImportDialog::~ImportDialog() { finish(); }

ImportDialog* ImportDialog::open(OverlayHost& overlay, std::function<void(bool)> onClosed) {
  auto* dialog = new ImportDialog();
  overlay.open(
      dialog,
      [dialog, onClosed = std::move(onClosed)](const QVariant& result) {
        dialog->finish();
        bool done = result.isValid() && result.toBool();
        logLine(std::string("ImportDialog ") + (result.isValid() ? (done ? "true" : "false")
                                                                 : "null"));
        if (onClosed) {
          onClosed(done);
        }
      },
      /*dismissible=*/true);
  return dialog;
}

void ImportDialog::onAcknowledged() {
  if (_finished || _counter >= kLastSlice) {
    return;
  }
  ++_counter;
  _progress = static_cast<double>(_counter) / kLastSlice;
  showProgress(_bar, _progress);
  MessageCenter::instance().sendMessage(ImportMessage(_counter));
  if (_counter == kLastSlice) {
    if (OverlayHost* overlay = OverlayHost::of(this)) {
      overlay->closeContaining(this, true);
    } else {
      finish();
    }
    Device::instance().refresh();
  }
}

void ImportDialog::finish() {
  if (_finished) {
    return;
  }
  _finished = true;
  if (AppContext::exists()) {
    BroadcastReceiver::instance().unsubscribe(topics::kImport);
  }
}

}  // namespace orlivo
