#include "app/ui/connection/import_dialog.h"

#include <QProgressBar>

#include "app/device/device.h"
#include "app/platform/log.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/overlay_host.h"

namespace orlivo {

ImportDialog::ImportDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Importing", "正在导入"}, parent), _bar(addProgressBar()) {
  setObjectName("ImportDialog");
  listenTo(topics::kImport, [this](int /*value*/) { onAcknowledged(); });
}

ImportDialog* ImportDialog::open(OverlayHost& overlay, std::function<void(bool)> onClosed) {
  auto* dialog = new ImportDialog();
  dialog->openOn(overlay, /*dismissible=*/true,
                 [onClosed = std::move(onClosed)](const QVariant& r) {
                   logLine(std::string("ImportDialog ") +
                           (r.isValid() ? (isTrue(r) ? "true" : "false") : "null"));
                   if (onClosed) {
                     onClosed(isTrue(r));
                   }
                 });
  return dialog;
}

void ImportDialog::onAcknowledged() {
  if (_counter >= kLastSlice) {
    return;
  }
  ++_counter;
  _progress = static_cast<double>(_counter) / kLastSlice;
  showProgress(_bar, _progress);
  MessageCenter::instance().sendMessage(ImportMessage(_counter));
  if (_counter == kLastSlice) {
    closeWith(true);
    Device::instance().refresh();
  }
}

}  // namespace orlivo
