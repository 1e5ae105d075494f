#pragma once

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class ClickButton;
class Device;

// The factory-reset confirmation. OK resets the processor and the store, redraws every page and
// announces "quill-topic-init-started" 1 so the (dismissible) initialisation dialog waits for the
// processor's next dump; CANCEL closes with false.
class ResetDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;

  explicit ResetDialog(Device& device, QWidget* parent = nullptr);

  ClickButton* cancelButton() const { return _cancel; }
  ClickButton* okButton() const { return _ok; }

 private:
  void reset();

  Device& _device;
  ClickButton* _cancel;
  ClickButton* _ok;
};

}  // namespace orlivo
