/*
 * Forwards window requests to one top-level widget. The widget is held by a QPointer, which
 * becomes null when the widget is destroyed, so each method tests it first and does nothing once
 * the window is gone.
 */
#include "app/ui/qt_window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace orlivo {

QtWindowFrame::QtWindowFrame(QWidget* window) : _window(window ? window->window() : nullptr) {}

void QtWindowFrame::setMinimumSize(int width, int height) {
  if (_window) {
    _window->setMinimumSize(width, height);
  }
}

void QtWindowFrame::setSize(int width, int height) {
  if (_window) {
    _window->resize(width, height);
  }
}

void QtWindowFrame::centre() {
  if (!_window) {
    return;
  }
  QScreen* screen = _window->screen() ? _window->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    return;
  }
  // move() places the outer frame, so the frame is what gets centred: 800 x 600 in a free area of
  // 1920 x 1040 at the origin lands at (560, 220).
  QRect frame = _window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  _window->move(frame.topLeft());
}

void QtWindowFrame::show() {
  if (_window) {
    // Shown again for a file opened from outside, a minimised window comes back.
    _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
    _window->show();
    _window->raise();
    _window->activateWindow();
  }
}

void QtWindowFrame::close() {
  if (_window) {
    _window->close();
  }
}

void QtWindowFrame::startMove() {
  // windowHandle() is null until the widget has a native window.
  if (_window && _window->windowHandle()) {
    _window->windowHandle()->startSystemMove();
  }
}

void QtWindowFrame::toggleMaximized() {
  if (!_window) {
    return;
  }
  if (_window->isMaximized()) {
    _window->showNormal();
  } else {
    _window->showMaximized();
  }
}

}  // namespace orlivo
