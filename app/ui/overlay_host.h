#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/platform/scheduler.h"

namespace orlivo {

class Toast;

// The layer above the home page: modal dialogs on a dark barrier, and toasts. A dialog's result
// arrives through a callback when the dialog is closed; nothing waits in a nested event loop, so
// tests drive a dialog like a user does.
class OverlayHost : public QWidget {
  Q_OBJECT

 public:
  using ResultCallback = std::function<void(const QVariant& result)>;

  // Covers `covered` (and follows its size); `scheduler` times the toasts.
  OverlayHost(QWidget* covered, Scheduler& scheduler);

  // The host of the window `widget` is in; null when there is none.
  static OverlayHost* of(const QWidget* widget);

  // Shows `content` centred on a barrier above everything else (the host takes ownership). When
  // dismissible, a click on the barrier or Esc closes it with an invalid QVariant. While it is the
  // top dialog, keyboard focus stays inside it (Tab and Shift+Tab wrap around); when it closes,
  // focus returns to the widget that had it before.
  void open(QWidget* content, ResultCallback onResult, bool dismissible = false);
  // Closes the dialog showing `content` and reports `result` to its callback. The content is
  // deleted later, so a button inside it may call this from its own action.
  void close(QWidget* content, const QVariant& result = {});
  // Closes the dialog that contains `widget` (a button inside a dialog passes itself).
  void closeContaining(QWidget* widget, const QVariant& result = {});

  int dialogCount() const { return static_cast<int>(_dialogs.size()); }
  // The content of the topmost dialog; null when none is open.
  QWidget* topDialog() const;

  // A short notice centred in the window.
  void showToast(const QString& text, int durationMs = 2000);
  Toast* toast() const { return _toast; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Dialog {
    QWidget* barrier;
    QPointer<QWidget> content;
    ResultCallback onResult;
    QPointer<QWidget> focusBefore;
    // Whether anything had the focus when the dialog opened.
    bool focusedBefore = false;
  };
  // Where the focus goes back to when a dialog closes; a dialog that takes over the barrier of
  // one closing inherits it.
  struct Handover {
    QPointer<QWidget> focus;
    bool focused = false;
  };
  void layoutDialogs();
  // Gives the focus back to where it was before `dialog` opened, ahead of hiding the dialog.
  void returnFocus(const Dialog& dialog);
  // Brings focus that left the top dialog back into it: to its last control when it left
  // backwards from the first one (Shift+Tab), otherwise to its first.
  void keepFocusInTopDialog(QWidget* old, QWidget* now);

  std::vector<Dialog> _dialogs;
  // The barrier of the dialog whose result callback is running, until a dialog it opens takes it
  // over; hidden once the callback returns if none did.
  QWidget* _vacantBarrier = nullptr;
  // What the dialog whose result callback is running would have given the focus back to.
  Handover _handover;
  Toast* _toast;
};

}  // namespace orlivo
