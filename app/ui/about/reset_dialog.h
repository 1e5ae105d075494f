#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class BroadcastReceiver;

class BackupGuard;
class ClickButton;
class Device;

// The factory-reset confirmation. OK first backs up the stored modes through `guard` (when given),
// then resets the processor and the store, redraws every page and announces
// "quill-topic-init-started" 1 so the (dismissible) initialisation dialog waits for the
// processor's next dump; CANCEL closes with false, as does declining to go on without a backup.
class ResetDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  // A confirmed reset asks for a new dump on "quill-topic-init-started" of `bus`.
  ResetDialog(Device& device, BroadcastReceiver& bus, BackupGuard* guard = nullptr,
              QWidget* parent = nullptr);

  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* okButton() const { return _ok; }

 private:
  void confirm();
  void reset();

  Device& _device;
  BroadcastReceiver& _bus;
  BackupGuard* _guard;
  ClickButton* _cancel;
  ClickButton* _ok;
};

}  // namespace orlivo
