#pragma once

#include <functional>

#include "app/ui/connection/dialog_panel.h"

namespace orlivo {

class OverlayHost;

// Progress of a preset import: each acknowledgement on "quill-topic-import" sends the next slice;
// after slice 7 the dialog closes with true and every page redraws.
class ImportDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 100;
  static constexpr int kLastSlice = 7;

  // Listens on "quill-topic-import"; the opener sends slice 0 itself.
  explicit ImportDialog(QWidget* parent = nullptr);

  // Opens the dialog on `overlay`, dismissible by clicking outside (acknowledgements may stop
  // coming). `onClosed` (optional) hears true when every slice was sent.
  static ImportDialog* open(OverlayHost& overlay, std::function<void(bool)> onClosed = nullptr);

  // Slices sent in answer to acknowledgements so far (0..7).
  int counter() const { return _counter; }
  // counter / 7.
  double progress() const { return _progress; }
  QProgressBar* progressBar() const { return _bar; }

 private:
  void onAcknowledged();

  int _counter = 0;
  double _progress = 0.0;
  QProgressBar* _bar;
};

}  // namespace orlivo
