#pragma once

#include <functional>

#include "app/ui/controls/dialog_panel.h"
#include "app/ui/controls/dialog_work.h"
#include "app/ui/controls/progress_bar.h"

namespace orlivo {

class Log;

class ImportTransfer;
class OverlayHost;

// Progress of a preset import: shows how far the transfer has come and closes with true once
// slice 7 has been sent, with false when an acknowledgement did not come in time. Dismissing it
// stops the transfer.
class ImportDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  // Shows `transfer`; it does not start it.
  explicit ImportDialog(ImportTransfer& transfer, QWidget* parent = nullptr);

  // Opens the dialog on `overlay`, dismissible by clicking outside (acknowledgements may stop
  // coming), then starts the transfer, which sends slice 0. `onClosed` (optional) hears true when
  // every slice was sent.
  static ImportDialog* open(OverlayHost& overlay, ImportTransfer& transfer, Log& log,
                            std::function<void(bool)> onClosed = nullptr);
  // The same without starting the transfer: the dialog shows at once and follows the transfer
  // once the caller starts it (after the preset has been read).
  static ImportDialog* openWaiting(OverlayHost& overlay, ImportTransfer& transfer, Log& log,
                                   std::function<void(bool)> onClosed = nullptr);

  ProgressBar* progressBar() const { return _bar; }

 private:
  void redraw();

  ImportTransfer& _transfer;
  ProgressBar* _bar;
  // Stops the transfer when the dialog goes before it has finished.
  DialogWork _following;
};

}  // namespace orlivo
