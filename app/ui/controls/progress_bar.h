#pragma once

#include <QColor>
#include <QProgressBar>

namespace orlivo {

// A dialog's progress bar: a rounded track filled from the left in the accent colour. It paints
// every pixel of its box (the ground it sits on first), so the repaint QProgressBar makes on
// each step covers the bar alone: a step no longer repaints the barrier and the page beneath it.
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  // `ground` is the colour of what the bar sits on.
  ProgressBar(QColor ground, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor _ground;
};

}  // namespace orlivo
