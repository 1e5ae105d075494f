#pragma once

#include <QPointer>
#include <QWidget>

#include "app/ui/window_frame.h"

namespace orlivo {

// The window-frame facility over a Qt top-level widget drawn without the system's title bar.
class QtWindowFrame : public WindowFrame {
 public:
  // `window` is the top-level widget (a child is accepted: its window is used).
  explicit QtWindowFrame(QWidget* window);

  void setMinimumSize(int width, int height) override;
  void setSize(int width, int height) override;
  void centre() override;
  void show() override;
  void close() override;
  void startMove() override;
  void toggleMaximized() override;

  QWidget* window() const { return _window; }

 private:
  QPointer<QWidget> _window;
};

}  // namespace orlivo
