#pragma once

#include <QObject>

class QWidget;

namespace orlivo {

// Ends the edit of a value field when the user presses the mouse anywhere outside it: on another
// widget, on a button that takes no focus, or on the page background. The field loses the focus,
// which commits its pending text, before the press reaches its target, so a button's action
// always sees the typed value. One filter serves the whole application.
class ClickAwayCommit : public QObject {
  Q_OBJECT

 public:
  // Makes `field` commit when a press lands outside `scope` (the control the field belongs to,
  // whose own buttons keep the edit going; the field itself when null). Installs the filter on
  // first use.
  static void enable(QWidget* field, QWidget* scope = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ClickAwayCommit(QObject* parent) : QObject(parent) {}
};

}  // namespace orlivo
