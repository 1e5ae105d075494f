#include "host/host_window.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orlivo::host {

HostWindow::HostWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), _frame(this) {
  setObjectName("HostWindow");
  setWindowTitle("Orlivo");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setGeometry(10, 10, 1280, 720);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

bool HostWindow::attach(QWidget* view) {
  if (view == nullptr) {
    return false;
  }
  _view = view;
  layout()->addWidget(view);
  view->setFocus();
  show();
  reportNativeGeometry();
  return true;
}

void HostWindow::reportNativeGeometry() {
  // What the system made of the logical geometry at this monitor's scale, before the application
  // sizes the window: the line a DPI problem is diagnosed by.
#ifdef _WIN32
  RECT r{};
  if (!GetWindowRect(reinterpret_cast<HWND>(winId()), &r)) {
    return;
  }
  const QRect native(r.left, r.top, r.right - r.left, r.bottom - r.top);
#else
  const qreal scale = devicePixelRatioF();
  const QRect native(qRound(x() * scale), qRound(y() * scale), qRound(width() * scale),
                     qRound(height() * scale));
#endif
  qInfo("orlivo: window created at (%d, %d), %d x %d device pixels", native.x(), native.y(),
        native.width(), native.height());
}

bool HostWindow::event(QEvent* event) {
  // The keyboard belongs to the application's view whenever the window is active.
  if (event->type() == QEvent::WindowActivate && _view != nullptr && !_view->hasFocus() &&
      _view->focusWidget() == nullptr) {
    _view->setFocus();
  }
  return QWidget::event(event);
}

}  // namespace orlivo::host
