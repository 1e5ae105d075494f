#pragma once

namespace orlivo {

// The host's window-frame facility: what the application may do with the native window it lives
// in. The host registers one before anything else; the application's own title bar and the
// start-up sequence use it.
class WindowFrame {
 public:
  virtual ~WindowFrame() = default;

  // Sizes in logical pixels (points).
  virtual void setMinimumSize(int width, int height) = 0;
  virtual void setSize(int width, int height) = 0;
  // Centres the window on the screen it is on.
  virtual void centre() = 0;
  virtual void show() = 0;
  // Closes the window; closing the last window ends the application.
  virtual void close() = 0;
  // Starts moving the window with the mouse (called from a press on the title bar).
  virtual void startMove() = 0;
  // Maximises the window, or restores it when it is maximised.
  virtual void toggleMaximized() = 0;
};

}  // namespace orlivo
