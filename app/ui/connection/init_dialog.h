#pragma once

#include <functional>

#include "app/ui/controls/dialog_panel.h"
#include "app/ui/controls/progress_bar.h"

namespace orlivo {

class BroadcastReceiver;
class Device;
class OverlayHost;

// Shows how far the processor's parameter dump has arrived (Device.initProgress) and closes with
// true when "quill-topic-init-finished" is published.
class InitDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  // Resets the dump progress of `device` to 0, shows it and closes on
  // "quill-topic-init-finished" of `bus`.
  InitDialog(Device& device, BroadcastReceiver& bus, QWidget* parent = nullptr);

  // Opens the dialog on `overlay`; only a dismissible one closes on a click outside.
  // `onClosed` (optional) hears true when the dump has arrived.
  static InitDialog* open(OverlayHost& overlay, Device& device, BroadcastReceiver& bus,
                          bool dismissible, std::function<void(bool)> onClosed = nullptr);

  ProgressBar* progressBar() const { return _bar; }

 private:
  void redraw();

  Device& _device;
  ProgressBar* _bar;
};

}  // namespace orlivo
