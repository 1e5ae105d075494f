#pragma once

#include <QWidget>

#include "app/ui/qt_window_frame.h"

namespace orlivo::host {

// The top-level native window of the process. It is drawn without the system's caption and border
// (the application draws its own title bar), visible from creation, and shows the application's
// view filling its whole client area. Closing it ends the event loop.
class HostWindow : public QWidget {
  Q_OBJECT

 public:
  // Title "Orlivo" at (10, 10), 1280 x 720, in logical pixels (Qt scales them to the monitor).
  HostWindow();

  // Puts the application's view into the window; false (and nothing shown) when there is none.
  bool attach(QWidget* view);
  // The window-frame facility over this window.
  WindowFrame& frame() { return _frame; }

 protected:
  bool event(QEvent* event) override;

 private:
  // Says where the window is in the monitor's own pixels.
  void reportNativeGeometry();

  QWidget* _view = nullptr;
  QtWindowFrame _frame;
};

}  // namespace orlivo::host
