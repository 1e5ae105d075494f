#include "app/ui/undo_button.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/model/edit_history.h"
#include "app/ui/edit_step_name.h"
#include "app/ui/theme.h"

namespace orlivo {

UndoButton::UndoButton(Direction direction, EditHistory& history, QWidget* parent)
    : QAbstractButton(parent), _direction(direction), _history(history) {
  setObjectName(direction == Direction::kUndo ? "Undo" : "Redo");
  // Like the close control: the keyboard reaches undo through its shortcuts, not through Tab.
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(sizeHint());
  setCursor(Qt::PointingHandCursor);
  refresh();
}

QSize UndoButton::sizeHint() const { return {theme::kUndoButtonSize, theme::kUndoButtonSize}; }

QString UndoButton::accessibleText() const {
  return _direction == Direction::kUndo ? tr2("Undo", "撤销") : tr2("Redo", "重做");
}

void UndoButton::refresh() {
  const bool undo = _direction == Direction::kUndo;
  std::optional<EditLabel> label = undo ? _history.undoLabel() : _history.redoLabel();
  setEnabled(label.has_value());
  if (!label) {
    setToolTip(QString());
    return;
  }
  const BiText step = editStepName(*label);
  setToolTip(undo ? tr2("Undo: " + step.en, "撤销：" + step.zh)
                  : tr2("Redo: " + step.en, "重做：" + step.zh));
}

bool UndoButton::event(QEvent* event) {
  // The language may have changed since the last step; the tooltip follows it when shown.
  if (event->type() == QEvent::ToolTip) {
    refresh();
  }
  return QAbstractButton::event(event);
}

void UndoButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor colour = !isEnabled() ? theme::kUndoDisabled : isDown() ? theme::kGrey : theme::kText;
  if (_direction == Direction::kRedo) {
    // The redo arrow is the undo arrow mirrored.
    painter.translate(width(), 0);
    painter.scale(-1, 1);
  }
  // A hook bending from the right back over to the left, its head pointing left.
  QPainterPath hook;
  hook.moveTo(19, 18);
  hook.cubicTo(19, 11, 15, 8, 10, 8);
  hook.lineTo(6, 8);
  painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(hook);
  QPainterPath head;
  head.moveTo(4, 8);
  head.lineTo(9, 4);
  head.lineTo(9, 12);
  head.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(head);
}

}  // namespace orlivo
