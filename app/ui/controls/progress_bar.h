#pragma once

#include <QProgressBar>

namespace orlivo {

// A dialog's progress bar: a rounded track filled from the left in the accent colour.
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  // Moves the bar to `value` and repaints it with the next frame. QProgressBar::setValue repaints
  // at once, and under a dialog's translucent barrier that means the page beneath the bar too:
  // on every step of a transfer, inside the handler of each message that moved it.
  void advanceTo(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orlivo
