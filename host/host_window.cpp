#include "host/host_window.h"

#include <QEvent>
#include <QVBoxLayout>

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
  return true;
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
