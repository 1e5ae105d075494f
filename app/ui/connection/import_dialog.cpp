/*
 * Ties a preset transfer to a progress dialog. A change of the transfer triggers redraw(), which
 * moves the bar and, at the end, closes the dialog with the outcome. The work held in _following
 * stops a transfer that is still unfinished when the dialog goes; a finished one is left alone.
 */
#include "app/ui/connection/import_dialog.h"

#include "app/model/import_transfer.h"
#include "app/platform/log.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"

namespace orlivo {

ImportDialog::ImportDialog(ImportTransfer& transfer, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Importing", "正在导入"}, parent),
      _transfer(transfer),
      _bar(addProgressBar()),
      _following(*this, [&transfer] {
        if (!transfer.finished()) {
          transfer.stop();
        }
      }) {
  setObjectName("ImportDialog");
  watch(_transfer, this, [this] { redraw(); });
}

ImportDialog* ImportDialog::open(OverlayHost& overlay, ImportTransfer& transfer, Log& log,
                                 std::function<void(bool)> onClosed) {
  // The dialog is watching before start() runs, so changes made during the start already reach the
  // bar.
  ImportDialog* dialog = openWaiting(overlay, transfer, log, std::move(onClosed));
  transfer.start();
  return dialog;
}

ImportDialog* ImportDialog::openWaiting(OverlayHost& overlay, ImportTransfer& transfer, Log& log,
                                        std::function<void(bool)> onClosed) {
  auto* dialog = new ImportDialog(transfer);
  dialog->openOn(
      overlay, /*dismissible=*/true,
      [log = Logger(log, LogModule::kUi), onClosed = std::move(onClosed)](const QVariant& r) {
        // An invalid result is logged as "null" to tell it from a plain false.
        log.debug(std::string("ImportDialog ") +
                  (r.isValid() ? (isTrue(r) ? "true" : "false") : "null"));
        if (onClosed) {
          onClosed(isTrue(r));
        }
      });
  return dialog;
}

void ImportDialog::redraw() {
  showProgress(_bar, _transfer.progress());
  // Finished is tested first, so it wins over a timeout.
  if (_transfer.finished()) {
    closeWith(true);
  } else if (_transfer.timedOut()) {
    closeWith(false);
  }
}

}  // namespace orlivo
