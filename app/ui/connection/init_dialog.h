#pragma once

#include <functional>

#include "app/ui/controls/dialog_panel.h"
#include "app/ui/controls/progress_bar.h"

namespace orlivo {

class OverlayHost;

// Shows how far the processor's parameter dump has arrived (Device.initProgress) and closes with
// true when "quill-topic-init-finished" is published.
class InitDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  // Resets Device.initProgress to 0 and waits for "quill-topic-init-finished".
  explicit InitDialog(QWidget* parent = nullptr);

  // Opens the dialog on `overlay`; only a dismissible one closes on a click outside.
  // `onClosed` (optional) hears true when the dump has arrived.
  static InitDialog* open(OverlayHost& overlay, bool dismissible,
                          std::function<void(bool)> onClosed = nullptr);

  ProgressBar* progressBar() const { return _bar; }

 private:
  void redraw();

  ProgressBar* _bar;
};

}  // namespace orlivo
