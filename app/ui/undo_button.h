#pragma once

#include <QAbstractButton>

#include "app/ui/accessible_control.h"

namespace orlivo {

class EditHistory;

// One of the top bar's two step controls: a curved arrow back (undo) or forward (redo). Its tooltip
// names the step it would take ("Undo: band 12 gain, output 3"); it is disabled with nothing to
// take.
class UndoButton : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  enum class Direction { kUndo, kRedo };

  UndoButton(Direction direction, EditHistory& history, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override;
  void accessiblePress() override { click(); }

  // Follows the history: enabled when there is a step to take, the tooltip naming it.
  void refresh();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Direction _direction;
  EditHistory& _history;
};

}  // namespace orlivo
