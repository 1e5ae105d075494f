#pragma once

#include <QPointer>
#include <QWidget>

namespace orlivo {

// The outline around the control that has the keyboard focus: drawn while the keyboard is in use
// (after any key) and put away by a press of the mouse, as desktop programs do, so a user who
// tabs through a page always sees where they are, whatever the control draws itself. One ring for
// the whole view, above everything in it, dialogs included.
class FocusRing : public QWidget {
  Q_OBJECT

 public:
  explicit FocusRing(QWidget* view);

  // The control the ring is around; null while the ring is put away.
  QWidget* target() const { return isVisible() ? _target.data() : nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow(QWidget* focused);
  // Puts the ring around the target, or away when there is nothing to show it around.
  void place();

  QPointer<QWidget> _target;
  bool _keyboardInUse = false;
};

}  // namespace orlivo
